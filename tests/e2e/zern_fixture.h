// The fixture of the end-to-end tests: a fresh temporary folder that is the
// program's current folder for each run, a separate folder for its captured
// output and scripts, and the ways to run the program unattended
// ("//ui:auto") or with scripted answers ("//ui:script=FILE").
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/file.h>
#include <unistd.h>

#include <array>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "e2e/dbf_image.h"
#include "e2e/transcript.h"
#include "e2e/zern_process.h"
#include "support/temp_folder.h"

namespace e2e {

namespace fs = std::filesystem;

// The local date as a header stores it: year - 1900, month, day.
inline std::array<int, 3> headerDateToday() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return {local.tm_year, local.tm_mon + 1, local.tm_mday};
}

// What a run shows when both tables are (or become) the 999 filled records.
inline std::vector<std::string> filledTablesDialogs() {
  const std::string first = joined(filledRow(1));
  return {announcement("DBFCDX"), browseOf("TESTE1", 999, first), announcement("ADSCDX"),
          browseOf("TESTE2", 999, first)};
}

// Holds a file the way an exclusive open of the program does (flock
// LOCK_EX on an open file description of this process), so that to the
// program it is a file held by another process.
class HeldFile {
 public:
  explicit HeldFile(const fs::path& path) {
    fd_ = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    held_ = fd_ >= 0 && ::flock(fd_, LOCK_EX | LOCK_NB) == 0;
  }
  ~HeldFile() {
    if (fd_ >= 0) ::close(fd_);
  }
  HeldFile(const HeldFile&) = delete;
  HeldFile& operator=(const HeldFile&) = delete;
  bool held() const { return held_; }

 private:
  int fd_ = -1;
  bool held_ = false;
};

class ZernTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(folder());
    fs::create_directories(root_ / "io");
  }

  // The program's current folder.
  fs::path folder() const { return root_ / folderName(); }
  virtual std::string folderName() const { return "run"; }
  fs::path path(const std::string& name) const { return folder() / name; }

  void put(const std::string& name, const std::string& bytes) const {
    std::ofstream(path(name), std::ios::binary) << bytes;
  }
  std::string bytes(const std::string& name) const {
    std::ifstream in(path(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  bool exists(const std::string& name) const { return fs::exists(path(name)); }

  ProcessResult run(const std::vector<std::string>& args) {
    return runProcess(zernExecutable(), args, folder(), root_ / "io");
  }

  // Every dialog answered with its default: OK, Exit, Quit. The switch
  // goes first: words past the 127th never reach the platform.
  ProcessResult runAuto(const std::vector<std::string>& extraArgs = {}) {
    std::vector<std::string> args{"//ui:auto"};
    args.insert(args.end(), extraArgs.begin(), extraArgs.end());
    return run(args);
  }

  // The dialogs answered by `actions`, one a line, in order.
  ProcessResult runScript(const std::vector<std::string>& actions,
                          const std::vector<std::string>& extraArgs = {}) {
    const fs::path script = root_ / "io/script.txt";
    std::ofstream out(script);
    for (const std::string& a : actions) out << a << "\n";
    out.close();
    std::vector<std::string> args{"//ui:script=" + script.string()};
    args.insert(args.end(), extraArgs.begin(), extraArgs.end());
    return run(args);
  }

  // A run whose tables end up as the first run makes them.
  void makeFilledTables() {
    const ProcessResult r = runAuto();
    ASSERT_EQ(r.exitCode, 0) << r.err;
    ASSERT_EQ(bytes("TESTE1.DBF").size(), 34064u);
  }

 private:
  testsupport::TempFolder root_;  // the run folder, "io" and what the test adds
};

// For assertion messages: how the run ended and what it wrote.
inline std::string describe(const ProcessResult& r) {
  return "exit code " + std::to_string(r.exitCode) + (r.timedOut ? " (timed out)" : "") +
         (r.signal ? " (signal " + std::to_string(r.signal) + ")" : "") + "\nstdout:\n" + r.out +
         "\nstderr:\n" + r.err;
}

}  // namespace e2e
