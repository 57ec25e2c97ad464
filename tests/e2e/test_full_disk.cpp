// The program on a disk that fills up during a table's fill, for each
// driver: the run ends with the error dialog ("Write error") and exit code
// 1, and the table left behind is consistent: its header counts exactly
// the whole records in the file, each record holds its own values, and an
// independent reader (python3-dbfread, when installed) reads the same.
//
// Two disks: a limit on the size of the files the program writes
// (RLIMIT_FSIZE, so writes past it fail as on a full disk), and a real
// full disk, a small tmpfs mounted in a mount namespace of the run's own
// (skipped where no namespace and mount can be made).
#include <gmock/gmock.h>

#include <cstdio>
#include <fstream>
#include <optional>

#include "e2e/zern_fixture.h"

namespace e2e {
namespace {

constexpr std::size_t kHeaderLength = 98;  // of the test structure
constexpr std::size_t kRecordLength = 34;
constexpr std::uint64_t kPage = 4096;      // a tmpfs allocates whole pages
// Room for the fill: it fails after about 480 of its 999 records.
constexpr std::uint64_t kFillRoom = 4 * kPage;

// A filled table as a first run leaves it: 999 records, no end mark.
std::string filledTable() { return dbfImage(testStructure(), filledRows(), /*endMark=*/false); }

const std::string kLocalWriteError = "(DOS Error 112) DBFCDX/1011  Write error: TESTE1.dbf";

std::uint64_t pagesFor(std::uint64_t bytes) { return (bytes + kPage - 1) / kPage * kPage; }

// The table as python3-dbfread reads it: the header's count, then one
// "CODIGO|DESCRICAO" line per record (dbfread reads records up to the end
// of the file, whatever the header says); empty when dbfread is not
// installed.
std::vector<std::string> readByDbfread(const fs::path& table, const fs::path& scratch) {
  // Debian's python first: the package installs for it, not for others
  // that may come first on the PATH.
  std::string python;
  for (const char* candidate : {"/usr/bin/python3", "python3"}) {
    const std::string probe = std::string(candidate) + " -c 'import dbfread' >/dev/null 2>&1";
    if (std::system(probe.c_str()) == 0) {
      python = candidate;
      break;
    }
  }
  if (python.empty()) return {};
  const fs::path script = scratch / "read_table.py";
  std::ofstream(script) << "import sys, dbfread\n"
                           "t = dbfread.DBF(sys.argv[1], encoding='latin-1',\n"
                           "                char_decode_errors='strict')\n"
                           "print(t.header.numrecords)\n"
                           "for r in t: print(r['CODIGO'] + '|' + r['DESCRICAO'])\n";
  const std::string command = python + " '" + script.string() + "' '" + table.string() + "' 2>&1";
  std::vector<std::string> lines;
  if (FILE* p = popen(command.c_str(), "r")) {
    char line[256];
    while (std::fgets(line, sizeof line, p)) {
      std::string text(line);
      if (!text.empty() && text.back() == '\n') text.pop_back();
      lines.push_back(text);
    }
    pclose(p);
  }
  return lines;
}

enum class Disk { FileSizeLimit, Tmpfs };

struct FullDiskCase {
  const char* name;
  Disk disk;
  bool enginePass;  // TESTE1 is there already, and TESTE2 meets the full disk
};
void PrintTo(const FullDiskCase& c, std::ostream* os) { *os << c.name; }

class FullDisk : public ZernTest, public ::testing::WithParamInterface<FullDiskCase> {
 protected:
  fs::path root() const { return folder().parent_path(); }
  fs::path io() const { return root() / "io"; }

  // The first run's files, as this run finds them.
  std::vector<std::pair<std::string, std::string>> tablesBefore() const {
    if (!GetParam().enginePass) return {};
    return {{"TESTE1.DBF", filledTable()}};
  }

  // The run with a limit on the size of each file it writes: the fill's
  // table stops growing at kFillRoom bytes.
  ProcessResult runWithFileSizeLimit() {
    for (const auto& [name, image] : tablesBefore()) put(name, image);
    return runProcess(zernExecutable(), {"//ui:auto"}, folder(), io(), std::chrono::seconds(60),
                      kFillRoom);
  }

  // The run in a tmpfs of the tables it finds and kFillRoom more, mounted
  // in a mount namespace of its own; its files are then copied out to
  // folder(). Empty when no such namespace and mount can be made here.
  std::optional<ProcessResult> runOnAFullTmpfs() {
    std::optional<fs::path> unshare;
    for (const char* candidate : {"/usr/bin/unshare", "/bin/unshare"})
      if (fs::exists(candidate)) unshare = candidate;
    if (!unshare) return std::nullopt;
    const fs::path stage = root() / "stage", disk = root() / "disk";
    fs::create_directories(stage);
    fs::create_directories(disk);
    std::uint64_t size = kFillRoom;
    for (const auto& [name, image] : tablesBefore()) {
      std::ofstream(stage / name, std::ios::binary) << image;
      size += pagesFor(image.size());
    }
    // Exit code 97: the namespace or the mount was refused.
    const std::string script =
        "mount -t tmpfs -o size=\"$4\" tmpfs \"$1\" || exit 97\n"
        "cp -R \"$2\"/. \"$1\"/ && cd \"$1\" || exit 97\n"
        "\"$5\" //ui:auto\n"
        "code=$?\n"
        "cp \"$1\"/* \"$3\"/ 2>/dev/null\n"
        "exit $code\n";
    ProcessResult r = runProcess(*unshare,
                                 {"--user", "--map-root-user", "--mount", "/bin/sh", "-c", script,
                                  "sh", disk.string(), stage.string(), folder().string(),
                                  std::to_string(size), zernExecutable().string()},
                                 folder(), io());
    if (r.exitCode == 97 || (r.exitCode == 1 && r.err.find("unshare:") != std::string::npos))
      return std::nullopt;
    return r;
  }

  // The dialogs of the run. The local driver reports the failed write at
  // the append, and again at the close of the run's end, which cannot
  // write the record in hand either and leaves it out; the engine driver
  // reports it at the store after the append and does not look at the
  // close's answer.
  std::vector<std::string> expectedDialogs() const {
    if (!GetParam().enginePass)
      return {errorOf(kLocalWriteError), errorOf(kLocalWriteError)};
    return {announcement("DBFCDX"), browseOf("TESTE1", 999, joined(filledRow(1))),
            errorOf("Error ADSCDX/5013  Write error")};
  }

  void expectConsistentTable(const std::string& name) {
    const DbfContents t = readDbf(bytes(name));
    EXPECT_EQ(t.headerCount, t.rows.size()) << "the header does not count the whole records";
    EXPECT_GT(t.rows.size(), 0u);
    EXPECT_LT(t.rows.size(), 999u) << "the disk never filled";
    const std::size_t end = kHeaderLength + t.rows.size() * kRecordLength;
    EXPECT_LE(bytes(name).size(), end + 1) << "bytes of a record cut short were left";
    for (std::size_t i = 0; i < t.rows.size(); ++i) {
      ASSERT_EQ(t.rows[i], filledRow(static_cast<int>(i) + 1)) << "record " << i + 1;
    }

    const std::vector<std::string> read = readByDbfread(path(name), io());
    if (read.empty()) return;  // python3-dbfread is not installed
    std::vector<std::string> expected = {std::to_string(t.rows.size())};
    for (std::size_t i = 0; i < t.rows.size(); ++i)
      expected.push_back(joined(filledRow(static_cast<int>(i) + 1)));
    EXPECT_TRUE(read == expected) << "dbfread reads " << read.size() - 1 << " records, first line \""
                                  << read.front() << "\"";
  }
};

TEST_P(FullDisk, EndsTheRunWithAWriteErrorAndLeavesAConsistentTable) {
  const FullDiskCase& c = GetParam();
  ProcessResult r;
  if (c.disk == Disk::FileSizeLimit) {
    r = runWithFileSizeLimit();
  } else {
    std::optional<ProcessResult> onTmpfs = runOnAFullTmpfs();
    if (!onTmpfs) GTEST_SKIP() << "no mount namespace with a tmpfs can be made here";
    r = *onTmpfs;
  }
  EXPECT_EQ(r.exitCode, 1) << describe(r);
  EXPECT_EQ(dialogsShown(r.err), expectedDialogs()) << r.err;
  expectConsistentTable(c.enginePass ? "TESTE2.DBF" : "TESTE1.DBF");
  if (c.enginePass) {
    EXPECT_TRUE(bytes("TESTE1.DBF") == filledTable()) << "TESTE1.DBF was changed";
  } else {
    EXPECT_FALSE(exists("TESTE2.DBF")) << "the run went on past the failed write";
  }
}

INSTANTIATE_TEST_SUITE_P(
    E2e, FullDisk,
    ::testing::Values(FullDiskCase{"LocalFill_FileSizeLimit", Disk::FileSizeLimit, false},
                      FullDiskCase{"EngineFill_FileSizeLimit", Disk::FileSizeLimit, true},
                      FullDiskCase{"LocalFill_Tmpfs", Disk::Tmpfs, false},
                      FullDiskCase{"EngineFill_Tmpfs", Disk::Tmpfs, true}),
    [](const auto& info) { return std::string(info.param.name); });

// New in a browse whose table cannot grow: the new record cannot be
// written when the browse moves to show it, the browse reports that
// ("Write error" from the local driver, and again from its close at the
// run's end; "Read error" with the engine number from the engine driver,
// whose skips are not looked at, at the read of the row), the run ends
// with 1, and the table keeps its 999 records and its count.
struct NewRecordCase {
  const char* name;
  std::vector<std::string> script;
  std::vector<std::string> dialogs;
  const char* table;
};
void PrintTo(const NewRecordCase& c, std::ostream* os) { *os << c.name; }

class NewRecordOnAFullDisk : public ZernTest,
                             public ::testing::WithParamInterface<NewRecordCase> {};

TEST_P(NewRecordOnAFullDisk, IsReportedAndTheTableKeepsItsRecords) {
  const NewRecordCase& c = GetParam();
  put("TESTE1.DBF", filledTable());
  put("TESTE2.DBF", filledTable());
  const fs::path script = folder().parent_path() / "io/script.txt";
  std::ofstream out(script);
  for (const std::string& a : c.script) out << a << "\n";
  out.close();

  const ProcessResult r =
      runProcess(zernExecutable(), {"//ui:script=" + script.string()}, folder(),
                 folder().parent_path() / "io", std::chrono::seconds(60), filledTable().size());
  EXPECT_EQ(r.exitCode, 1) << describe(r);
  EXPECT_EQ(dialogsShown(r.err), c.dialogs) << r.err;
  const DbfContents t = readDbf(bytes(c.table));
  EXPECT_EQ(t.headerCount, 999u);
  EXPECT_EQ(t.rows, filledRows());
  EXPECT_EQ(bytes(c.table).size(), filledTable().size());
}

const std::string kFirstRow = joined(filledRow(1));

INSTANTIATE_TEST_SUITE_P(
    E2e, NewRecordOnAFullDisk,
    ::testing::Values(
        NewRecordCase{"Local",
                      {"ok", "new", "quit", "quit"},
                      {announcement("DBFCDX"), browseOf("TESTE1", 999, kFirstRow),
                       errorOf(kLocalWriteError), errorOf(kLocalWriteError)},
                      "TESTE1.DBF"},
        NewRecordCase{"Engine",
                      {"ok", "exit", "ok", "new", "quit"},
                      {announcement("DBFCDX"), browseOf("TESTE1", 999, kFirstRow),
                       announcement("ADSCDX"), browseOf("TESTE2", 999, kFirstRow),
                       errorOf("Error ADSCDX/5013  Read error")},
                      "TESTE2.DBF"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace e2e
