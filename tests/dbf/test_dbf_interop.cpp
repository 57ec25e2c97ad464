// Interoperability with an independent DBF ecosystem: Debian's python3
// dbfread reads what the driver wrote, and a table that python3 dbf wrote
// is opened, browsed and extended by the driver.
#include <cstdio>

#include "runtime/text.h"
#include "test_support.h"

namespace dbftest {
namespace {

// A python3 that can import both modules, or "" when none can.
std::string findPython() {
  // The absolute path is tried first, then whatever python3 the PATH finds. A candidate counts
  // only if it can import both dbfread and dbf; all its output is discarded.
  for (const char* py : {"/usr/bin/python3", "python3"}) {
    std::string cmd = std::string(py) + " -c 'import dbfread, dbf' >/dev/null 2>&1";
    if (std::system(cmd.c_str()) == 0) return py;
  }
  return "";
}

// Runs a script file with python; returns its standard output and sets
// *status to its exit status.
std::string runPython(const std::string& python, const std::string& script,
                      const std::string& argument, int* status) {
  // stderr is merged into stdout, so a Python traceback ends up in the returned text and in the
  // failure message.
  std::string cmd = python + " " + script + " " + argument + " 2>&1";
  std::string out;
  FILE* p = popen(cmd.c_str(), "r");
  // When popen fails, *status is left as the caller set it, and the output comparison then fails
  // on this text.
  if (!p) return "popen failed";
  char buf[4096];
  while (std::size_t n = std::fread(buf, 1, sizeof buf, p)) out.append(buf, n);
  *status = pclose(p);
  return out;
}

class DbfInterop : public DbfTest {
 protected:
  void SetUp() override {
    DbfTest::SetUp();
    python_ = findPython();
    // Every test in this fixture is skipped, not failed, when no python3 can import both modules.
    if (python_.empty()) GTEST_SKIP() << "python3 with dbfread and dbf is not installed";
  }

  // Writes the script text into the test directory and returns its path, to hand to runPython.
  std::string script(const std::string& name, const std::string& text) {
    writeBytes(path(name), Bytes(text.begin(), text.end()));
    return path(name);
  }

  std::string python_;
};

TEST_F(DbfInterop, DbfreadReadsTheFilledTable) {
  ASSERT_TRUE(createTeste1());
  ASSERT_TRUE(useTeste1());
  // The reader script checks each row n: CODIGO must be n as three digits and DESCRICAO that code
  // repeated ten times, so 999 rows cover every three-digit code.
  for (int n = 1; n <= 999; ++n) appendFilled(n);
  onTeste1(tbl::DBCLOSEAREA);

  const std::string reader = script("read.py", R"(
import sys, dbfread
t = dbfread.DBF(sys.argv[1], encoding='ascii', char_decode_errors='strict')
assert [f.name for f in t.fields] == ['CODIGO', 'DESCRICAO'], t.fields
assert [(f.type, f.length) for f in t.fields] == [('C', 3), ('C', 30)], t.fields
rows = list(t)
for i, r in enumerate(rows, 1):
    code = '%03d' % i
    if r['CODIGO'] != code or r['DESCRICAO'] != code * 10:
        print('BAD', i, r)
        sys.exit(1)
print('OK', len(rows), t.header.numrecords, t.header.headerlen, t.header.recordlen)
)");
  int status = 0;
  std::string out = runPython(python_, reader, path("TESTE1.DBF"), &status);
  EXPECT_EQ(status, 0) << out;
  // Header length 98 is 32 bytes, two 32-byte descriptors, the terminator and one more byte.
  // Record length 34 is one deletion-flag byte plus the widths 3 and 30.
  EXPECT_EQ(out, "OK 999 999 98 34\n");
}

TEST_F(DbfInterop, TableWrittenByPythonDbfIsBrowsedAndExtended) {
  // The writer builds a dBase III table with C, N, L and D fields and appends three rows. Carla's
  // date is left empty, and Bruno, the second row, is marked deleted.
  const std::string writer = script("write.py", R"(
import sys, dbf
t = dbf.Table(sys.argv[1], 'NOME C(20); QTD N(5,0); ATIVO L; DATA D', dbf_type='db3')
t.open(dbf.READ_WRITE)
for row in [('Ana', 3, True, dbf.Date(2024, 1, 31)),
            ('Bruno', 12, False, dbf.Date(1999, 12, 1)),
            ('Carla', 7, True, None)]:
    t.append(row)
dbf.delete(t[1])
t.close()
)");
  int status = 0;
  std::string out = runPython(python_, writer, path("OTHER.DBF"), &status);
  ASSERT_EQ(status, 0) << out;

  ASSERT_TRUE(tbl::DBUSEAREA({true, rt::Value(), "OTHER", rt::Value(), false, false}).asLogical());
  tbl::WorkArea* a = tbl::areaAt(tbl::areaOfAlias("OTHER"));
  ASSERT_NE(a, nullptr);
  std::uint32_t count = 0;
  ASSERT_TRUE(a->recCount(&count));
  // The count includes the record the other program deleted.
  EXPECT_EQ(count, 3u);
  // Setting 11 is on: Bruno, deleted by the other program, is passed over.
  std::vector<std::string> names;
  ASSERT_TRUE(a->goTop());
  while (!a->eof()) {
    names.push_back(tbl::fieldRead("OTHER", "NOME").asText());
    ASSERT_TRUE(a->skip(1));
  }
  // Character values come back padded with blanks to the field width of 20.
  EXPECT_EQ(names, (std::vector<std::string>{"Ana" + std::string(17, ' '),
                                             "Carla" + std::string(15, ' ')}));
  ASSERT_TRUE(a->goTop());
  EXPECT_DOUBLE_EQ(tbl::fieldRead("OTHER", "QTD").asNumber(), 3);
  EXPECT_TRUE(tbl::fieldRead("OTHER", "ATIVO").asLogical());
  EXPECT_EQ(tbl::fieldRead("OTHER", "DATA").asDate(), rt::makeDate(2024, 1, 31));
  ASSERT_TRUE(a->skip(1));
  // Carla's empty date reads as a date whose julian value is 0.
  EXPECT_EQ(tbl::fieldRead("OTHER", "DATA").asDate().julian, 0);

  ASSERT_TRUE(a->append(false));
  tbl::fieldStore("OTHER", "NOME", "Davi");
  tbl::fieldStore("OTHER", "QTD", 42);
  tbl::fieldStore("OTHER", "ATIVO", true);
  tbl::fieldStore("OTHER", "DATA", rt::makeDate(2025, 5, 6));
  // The area is closed through its alias before python reads the file again.
  tbl::inAlias("OTHER", [] { return tbl::DBCLOSEAREA({}); });
  EXPECT_TRUE(errors.empty());

  const std::string reader = script("reread.py", R"(
import sys, dbfread
t = dbfread.DBF(sys.argv[1])
for r in t:
    print(r['NOME'], r['QTD'], r['ATIVO'], r['DATA'])
print(t.header.numrecords, len(list(t.deleted)))
)");
  out = runPython(python_, reader, path("OTHER.DBF"), &status);
  EXPECT_EQ(status, 0) << out;
  // dbfread strips the padding and skips the deleted row when iterating. It still counts all 4
  // records in numrecords, 1 of them deleted.
  EXPECT_EQ(out, "Ana 3 True 2024-01-31\nCarla 7 True None\nDavi 42 True 2025-05-06\n4 1\n");
}

}  // namespace
}  // namespace dbftest
