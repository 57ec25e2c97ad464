// The engine's files read back by an independent DBF reader (Debian's
// python3-dbfread).
#include <cstdio>

#include "engine_fixture.h"

namespace {

// Checks the engine's DBF files against an outside reader run as a python3 child process.
class DbfreadTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // Debian's python first: the package installs for it, not for others
    // that may come first on the PATH.
    for (const char* candidate : {"/usr/bin/python3", "python3"}) {
      // The probe only imports the module and discards all output. An exit status of 0 means this
      // interpreter can run the reader.
      std::string probe = std::string(candidate) + " -c 'import dbfread' >/dev/null 2>&1";
      if (std::system(probe.c_str()) == 0) {
        interpreter_ = candidate;
        return;
      }
    }
    // A skip in SetUp means the test body does not run.
    GTEST_SKIP() << "python3-dbfread is not installed";
  }

  // Runs a python3 program and returns what it printed.
  std::string python(const std::string& program) {
    // The temporary stream writes read.py into the test's temporary folder and is flushed when the
    // statement ends, before popen runs it.
    std::ofstream("read.py") << program;
    std::string out;
    // stderr is merged into the output, so a Python error appears in the compared text instead of
    // being lost.
    if (FILE* p = popen((interpreter_ + " read.py 2>&1").c_str(), "r")) {
      char buffer[4096];
      std::size_t n;
      while ((n = fread(buffer, 1, sizeof buffer, p)) > 0) out.append(buffer, n);
      pclose(p);
    }
    return out;
  }

  std::string interpreter_;
};

TEST_F(DbfreadTest, TheTestTableAfter999Appends) {
  ads_handle h = 0;
  ASSERT_EQ(AdsCreateTable(0, "TESTE2.DBF", nullptr, ADS_CDX, 1, 1, 1, 33,
                           "CODIGO,C,3,0;DESCRICAO,C,30,0;", &h),
            ADS_OK);
  ASSERT_EQ(AdsCloseTable(h), ADS_OK);
  // Reopens by full path, using a backslash separator and no extension, and the engine still finds
  // TESTE2.DBF.
  ASSERT_EQ(open(dir() + "\\TESTE2", ADS_EXCLUSIVE, &h), ADS_OK);
  for (int n = 1; n <= 999; ++n) {
    char code[4];
    // Zero-padded code: 7 becomes "007". The buffer of 4 leaves room for the terminating zero.
    std::snprintf(code, sizeof code, "%03d", n);
    ASSERT_EQ(AdsAppendRecord(h), ADS_OK);
    ASSERT_EQ(AdsSetString(h, ADS_FIELD(1), code, 3), ADS_OK);
    char buffer[31];
    uint32_t length = sizeof buffer;
    ASSERT_EQ(AdsGetField(h, ADS_FIELD(1), buffer, &length, ADS_NONE), ADS_OK);
    std::string ten;
    // The code read back, repeated ten times, fills the 30-wide DESCRICAO, for example "007" × 10.
    for (int i = 0; i < 10; ++i) ten.append(buffer, length);
    ASSERT_EQ(AdsSetString(h, ADS_FIELD(2), ten.data(), 30), ADS_OK);
  }
  ASSERT_EQ(AdsGotoTop(h), ADS_OK);
  ASSERT_EQ(AdsCloseTable(h), ADS_OK);
  // This matches a 98-byte header (the 66 of a one-field table plus 32 for the second field) plus
  // 999 records of 34 bytes: one flag byte, 3, and 30.
  EXPECT_EQ(fileBytes("TESTE2.DBF").size(), 34064u);

  std::string out = python(R"(
import dbfread
t = dbfread.DBF('TESTE2.DBF', load=True)
print(len(t.records), [(f.name, f.type, f.length) for f in t.fields])
bad = [i for i, r in enumerate(t.records, 1)
       if r['CODIGO'] != '%03d' % i or r['DESCRICAO'] != ('%03d' % i) * 10]
print('mismatches', bad[:5])
print(t.records[998]['CODIGO'], t.records[998]['DESCRICAO'])
)");
  EXPECT_EQ(out,
            "999 [('CODIGO', 'C', 3), ('DESCRICAO', 'C', 30)]\n"
            "mismatches []\n"
            "999 999999999999999999999999999999\n");
}

TEST_F(DbfreadTest, LogicalDateAndNumericFields) {
  ads_handle h = create("MIX.DBF", "NAME,C,8;OK,L;BORN,D;QTY,N,9,3;");
  // The format is set after the create and before the stores, so the dates below are parsed as
  // YYYY-MM-DD.
  ASSERT_EQ(AdsSetDateFormat("YYYY-MM-DD"), ADS_OK);
  struct Row {
    const char *name, *ok, *born, *qty;
  };
  const Row rows[] = {{"first", "T", "1999-12-31", "-1.5"},
                      {"second", "F", "2024-02-29", "12345.678"},
                      {"blank", "", "", ""}};
  for (const Row& r : rows) {
    ASSERT_EQ(AdsAppendRecord(h), ADS_OK);
    ASSERT_EQ(set(h, "NAME", r.name), ADS_OK);
    ASSERT_EQ(set(h, "OK", r.ok), ADS_OK);
    ASSERT_EQ(set(h, "BORN", r.born), ADS_OK);
    ASSERT_EQ(set(h, "QTY", r.qty), ADS_OK);
  }
  // The deleted second row is missing from dbfread's records and shows up in its deleted list.
  ASSERT_EQ(AdsGotoRecord(h, 2), ADS_OK);
  ASSERT_EQ(AdsDeleteRecord(h), ADS_OK);
  ASSERT_EQ(AdsCloseTable(h), ADS_OK);
  std::string out = python(R"(
import dbfread
t = dbfread.DBF('MIX.DBF', load=True)
for r in t.records: print(dict(r))
print('deleted', [dict(r)['NAME'] for r in t.deleted])
)");
  EXPECT_EQ(out,
            "{'NAME': 'first', 'OK': True, 'BORN': datetime.date(1999, 12, 31), 'QTY': -1.5}\n"
            "{'NAME': 'blank', 'OK': None, 'BORN': None, 'QTY': None}\n"
            "deleted ['second']\n");
}

}  // namespace
