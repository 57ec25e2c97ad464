// An Env that forwards to another and injects faults, for tests: failing
// opens, creates and reads with a chosen code, a disk that fills after a
// number of bytes written, failing syncs, a fixed clock; and a count of
// the writes asked of its files.
#pragma once

#include <cstdint>
#include <string>

#include "os/env.h"

namespace os {

class FaultEnv : public Env {
 public:
  explicit FaultEnv(Env* base);

  // Opens (failOpens) or creates (failCreates) of names containing `match`
  // (any case) fail with `code`. An open-or-create is both: either fault
  // fails it.
  void failOpens(const std::string& match, std::uint32_t code);
  void failCreates(const std::string& match, std::uint32_t code);
  // Reads from files opened under names containing `match` (any case) fail
  // with `code`, giving no bytes.
  void failReads(const std::string& match, std::uint32_t code);
  // After `bytes` more bytes have been written, writes are short and fail
  // with 112 (disk full). Negative: no limit.
  void setWriteBudget(std::int64_t bytes);
  // Files may not grow past `bytes`: a write beyond puts what fits and fails
  // with 112, while writes inside what a file holds still succeed, as on a
  // real full disk. UINT64_MAX: no cap.
  void capFileSize(std::uint64_t bytes);
  // Syncs fail with `code` (0: they succeed).
  void failSyncs(std::uint32_t code);
  // Writes asked of its files so far, whole, short or failed.
  std::uint64_t writeCalls() const { return writeCalls_; }
  void clear();

  // The reads that reached the files (calls and bytes asked for), counted
  // from the start or the last reset.
  struct ReadCounts {
    std::uint64_t calls = 0;
    std::uint64_t bytes = 0;
  };
  const ReadCounts& reads() const { return reads_; }
  void resetReadCounts() { reads_ = ReadCounts{}; }

  std::unique_ptr<File> openFile(const std::string& name, Access access, Share share,
                                 std::uint32_t* err) override;
  std::unique_ptr<File> createFile(const std::string& name, std::uint32_t* err) override;
  std::unique_ptr<File> openOrCreateFile(const std::string& name, std::uint32_t* err) override;
  std::string findFile(const std::string& name) override;
  bool fileExists(const std::string& name) override;
  bool removeFile(const std::string& name, std::uint32_t* err) override;
  std::string fullPath(const std::string& name) override;
  std::string currentFolder() override;
  std::string programPath() override;
  unsigned setHandleCount(unsigned count) override;
  LocalTime localTime() override;

  // A fixed clock for golden-byte tests (year 0: the base's clock).
  void setLocalTime(const LocalTime& t);

 private:
  friend class FaultFile;
  // A base file wrapped so that the faults reach it; nullptr stays nullptr.
  std::unique_ptr<File> wrapped(std::unique_ptr<File> file, const std::string& name);
  Env* base_;
  std::string failOpenMatch_, failCreateMatch_, failReadMatch_;
  std::uint32_t failOpenCode_ = 0, failCreateCode_ = 0, failReadCode_ = 0, failSyncCode_ = 0;
  std::int64_t writeBudget_ = -1;
  std::uint64_t writeCalls_ = 0;
  std::uint64_t fileSizeCap_ = UINT64_MAX;
  LocalTime fixedTime_{0, 0, 0, 0, 0, 0};
  ReadCounts reads_;
};

}  // namespace os
