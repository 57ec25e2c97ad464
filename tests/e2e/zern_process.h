// Runs the built program as a child process: its own current folder, the
// offscreen Qt platform, standard output and error captured, and a time
// limit after which the child is killed, so a hang fails a test instead of
// blocking the suite.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace e2e {

struct ProcessResult {
  int exitCode = -1;      // the child's exit code; -1 when it did not exit normally
  int signal = 0;         // the signal that ended it, else 0
  bool timedOut = false;  // killed after the time limit
  std::string out;        // standard output
  std::string err;        // standard error
};

// No limit on the size of the files the child writes.
constexpr std::uint64_t kNoFileSizeLimit = 0;

// Runs `program` with `args` (argv[1..]) in `folder`. Output goes through
// files in `ioFolder`, which must not be `folder` (the program's own folder
// stays as the program leaves it). With a file size limit, the child's
// writes past that many bytes of a file fail (EFBIG, as on a full disk)
// instead of ending it.
ProcessResult runProcess(const std::filesystem::path& program, const std::vector<std::string>& args,
                         const std::filesystem::path& folder,
                         const std::filesystem::path& ioFolder,
                         std::chrono::seconds limit = std::chrono::seconds(60),
                         std::uint64_t fileSizeLimit = kNoFileSizeLimit);

// The path of the zern executable this suite was built with.
std::filesystem::path zernExecutable();

}  // namespace e2e
