// Shared pieces of the robustness tests: the table they fill, what a file
// of that table holds on disk, and a child process that fills a table
// while the parent may kill it.
//
// The table: SEQ "C" 8 and BODY "C" 40, so the header is 98 bytes and a
// record 49 (flag, SEQ, BODY). Record n holds n as eight digits in SEQ and
// five copies of them in BODY, so every whole record in a file can be
// checked on its own.
#pragma once

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace robust {

constexpr std::uint32_t kHeaderLength = 98;
constexpr std::uint32_t kRecordLength = 49;
// The same two fields as an engine create list.
constexpr const char* kEngineFieldList = "SEQ,C,8,0;BODY,C,40,0;";

inline std::string seqOf(std::uint32_t n) {
  char text[16];
  std::snprintf(text, sizeof text, "%08u", n);
  return text;
}

inline std::string bodyOf(std::uint32_t n) {
  std::string body;
  for (int i = 0; i < 5; ++i) body += seqOf(n);
  return body;
}

// Record n as it must stand in the file.
inline std::string recordBytes(std::uint32_t n) { return " " + seqOf(n) + bodyOf(n); }

inline std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// What a file of the table holds: its size, the records wholly in it and
// the count its header claims.
struct OnDisk {
  std::uint64_t size = 0;
  std::uint32_t wholeRecords = 0;
  std::uint32_t headerCount = 0;
};

inline OnDisk inspect(const std::string& bytes) {
  OnDisk d;
  d.size = bytes.size();
  if (bytes.size() >= 8)
    for (int i = 3; i >= 0; --i)
      d.headerCount = (d.headerCount << 8) | static_cast<std::uint8_t>(bytes[4 + i]);
  if (bytes.size() > kHeaderLength)
    d.wholeRecords = static_cast<std::uint32_t>((bytes.size() - kHeaderLength) / kRecordLength);
  return d;
}

// Checks that every whole record in the file is the one the fill wrote at
// its place, and that the header claims no record the file does not hold.
inline void expectSoundFile(const std::string& bytes) {
  const OnDisk d = inspect(bytes);
  ASSERT_GE(bytes.size(), kHeaderLength) << "the header and descriptors are gone";
  EXPECT_LE(d.headerCount, d.wholeRecords) << "the header claims records that are not there";
  for (std::uint32_t n = 1; n <= d.wholeRecords; ++n) {
    const std::string got = bytes.substr(kHeaderLength + (n - 1) * kRecordLength, kRecordLength);
    if (got != recordBytes(n)) {
      ADD_FAILURE() << "record " << n << " of " << d.wholeRecords << " is \"" << got << "\"";
      return;
    }
  }
}

// How a fill child ended, and how far it got: `appended` is the number of
// records whose append and stores had all returned when it ended.
struct ChildEnd {
  bool killed = false;
  int exitCode = -1;
  std::uint32_t appended = 0;
  std::chrono::duration<double> fillTime{};  // from ready to the end
};

// What the child's fill reports to the parent: ready() once the table file
// exists (the kill clock starts then), appended(n) after record n is whole.
class FillProgress {
 public:
  FillProgress(int readyFd, std::atomic<std::uint32_t>* counter)
      : readyFd_(readyFd), counter_(counter) {}
  void ready() const {
    const char byte = 1;
    if (::write(readyFd_, &byte, 1) != 1) ::_exit(90);
  }
  void appended(std::uint32_t n) const { counter_->store(n, std::memory_order_release); }

 private:
  int readyFd_;
  std::atomic<std::uint32_t>* counter_;
};

// Runs fill in a forked child, which ends with the fill's return value as
// its exit code (and 91 when it never said ready). With killAfter, the
// parent sends SIGKILL that long after the child said ready; without, it
// waits for the end. A child that is not ready, or not done, within `limit`
// is killed and reported with exit code -1.
inline ChildEnd runFillChild(const std::function<int(const FillProgress&)>& fill,
                             std::optional<std::chrono::microseconds> killAfter,
                             std::chrono::seconds limit = std::chrono::seconds(60)) {
  using Clock = std::chrono::steady_clock;
  ChildEnd end;
  void* shared = ::mmap(nullptr, sizeof(std::atomic<std::uint32_t>), PROT_READ | PROT_WRITE,
                        MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  if (shared == MAP_FAILED) return end;
  auto* counter = new (shared) std::atomic<std::uint32_t>(0);
  int fds[2];
  if (::pipe(fds) != 0) {
    ::munmap(shared, sizeof(std::atomic<std::uint32_t>));
    return end;
  }

  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(fds[0]);
    const int code = fill(FillProgress(fds[1], counter));
    ::_exit(code);
  }
  ::close(fds[1]);
  if (pid < 0) {
    ::close(fds[0]);
    ::munmap(shared, sizeof(std::atomic<std::uint32_t>));
    return end;
  }
  char byte = 0;
  pollfd wait{fds[0], POLLIN, 0};
  const int limitMs = static_cast<int>(std::chrono::milliseconds(limit).count());
  const bool ready = ::poll(&wait, 1, limitMs) == 1 && ::read(fds[0], &byte, 1) == 1;
  ::close(fds[0]);
  const auto start = Clock::now();
  if (ready && killAfter) {
    std::this_thread::sleep_for(*killAfter);
    ::kill(pid, SIGKILL);
  }
  int status = 0;
  const auto deadline = start + limit;
  while (::waitpid(pid, &status, WNOHANG) == 0) {
    if (Clock::now() > deadline) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &status, 0);
      status = -1;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  end.fillTime = Clock::now() - start;
  end.killed = status != -1 && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
  end.exitCode = status != -1 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  end.appended = counter->load(std::memory_order_acquire);
  ::munmap(shared, sizeof(std::atomic<std::uint32_t>));
  return end;
}

}  // namespace robust
