// The child runs in a process group of its own, so that killing it after
// the time limit also takes anything it started. Its environment is the
// test's, with QT_QPA_PLATFORM forced to "offscreen" (no display needed).
#include "e2e/zern_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <thread>

// The test's own environment, copied by childEnvironment.
extern char** environ;

namespace e2e {
namespace {

std::string readWhole(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::vector<std::string> childEnvironment() {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    // Drops any QT_QPA_PLATFORM the test has (16 is the length of that prefix), so the value
    // appended below is the only one.
    if (std::strncmp(*e, "QT_QPA_PLATFORM=", 16) != 0) env.emplace_back(*e);
  }
  env.emplace_back("QT_QPA_PLATFORM=offscreen");
  return env;
}

std::vector<char*> pointers(std::vector<std::string>& texts) {
  std::vector<char*> p;
  // The pointers point into the strings' buffers, so `texts` must stay alive and unchanged until
  // execve. The trailing null ends the list, as execve needs.
  for (std::string& t : texts) p.push_back(t.data());
  p.push_back(nullptr);
  return p;
}

// Only async-signal-safe calls between fork and exec (and setrlimit, a
// plain system call).
[[noreturn]] void execChild(const char* program, char** argv, char** envp, const char* folder,
                            int outFd, int errFd, std::uint64_t fileSizeLimit) {
  // Gives the child a group of its own. The parent makes the same call, so the group exists
  // whichever process runs first.
  setpgid(0, 0);
  // Setup failures exit with 125, kept apart from 127, which means execve itself failed.
  if (chdir(folder) != 0) _exit(125);
  if (fileSizeLimit != kNoFileSizeLimit) {
    // Ignored, SIGXFSZ lets the write fail instead; the setting survives exec.
    signal(SIGXFSZ, SIG_IGN);
    const rlimit size{fileSizeLimit, fileSizeLimit};
    if (setrlimit(RLIMIT_FSIZE, &size) != 0) _exit(125);
  }
  // Standard input reads from /dev/null, so any read gets end of file and does not wait.
  const int nullIn = open("/dev/null", O_RDONLY);
  if (nullIn < 0 || dup2(nullIn, 0) < 0 || dup2(outFd, 1) < 0 || dup2(errFd, 2) < 0) _exit(125);
  execve(program, argv, envp);
  _exit(127);
}

}  // namespace

ProcessResult runProcess(const std::filesystem::path& program, const std::vector<std::string>& args,
                         const std::filesystem::path& folder,
                         const std::filesystem::path& ioFolder, std::chrono::seconds limit,
                         std::uint64_t fileSizeLimit) {
  const auto outPath = ioFolder / "stdout.txt";
  const auto errPath = ioFolder / "stderr.txt";
  // O_CLOEXEC closes these originals at exec. The dup2 copies on 1 and 2 do not carry the flag, so
  // they stay open.
  const int outFd = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  const int errFd = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (outFd < 0 || errFd < 0) throw std::runtime_error("cannot create the output files");

  std::vector<std::string> argTexts{program.string()};
  argTexts.insert(argTexts.end(), args.begin(), args.end());
  std::vector<std::string> envTexts = childEnvironment();
  // argv and envp are built before fork, so the child needs no allocation.
  std::vector<char*> argv = pointers(argTexts);
  std::vector<char*> envp = pointers(envTexts);
  const std::string programPath = program.string();
  const std::string folderPath = folder.string();

  const pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    execChild(programPath.c_str(), argv.data(), envp.data(), folderPath.c_str(), outFd, errFd,
              fileSizeLimit);
  }
  setpgid(pid, pid);  // also here, so the group exists before any kill
  close(outFd);
  close(errFd);

  ProcessResult result;
  const auto deadline = std::chrono::steady_clock::now() + limit;
  int status = 0;
  for (;;) {
    // Polls every 10 ms with WNOHANG so the deadline can be checked. EINTR is retried.
    const pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == pid) break;
    if (done < 0 && errno != EINTR) throw std::runtime_error("waitpid failed");
    if (std::chrono::steady_clock::now() >= deadline) {
      result.timedOut = true;
      // A negative pid sends the signal to the whole group. The blocking waitpid then reaps the
      // child.
      kill(-pid, SIGKILL);
      waitpid(pid, &status, 0);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // After a kill, exitCode stays -1 and signal holds SIGKILL.
  if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
  // The files are read only after the child is reaped, so they hold all of its output.
  result.out = readWhole(outPath);
  result.err = readWhole(errPath);
  return result;
}

// The path comes from the ZERN_EXECUTABLE macro, set when the suite is compiled.
std::filesystem::path zernExecutable() { return ZERN_EXECUTABLE; }

}  // namespace e2e
