// The fault-injecting Env. Files it opens are wrapped, so that the write
// budget, the failing syncs and the failing reads apply to them; everything
// else goes to the base Env unchanged. The Env must outlive its files.
#include "os/fault_env.h"

#include <strings.h>

#include <algorithm>
#include <cctype>

#include "os/forwarding_file.h"

namespace os {

namespace {

// Searches without regard to case, so a match of "orders" catches a name such as
// "C:\DATA\Orders.DBF"; an empty match never matches, so a fault whose match is cleared or never
// set does not fire, whatever its code.
bool containsNoCase(const std::string& text, const std::string& match) {
  if (match.empty()) return false;
  auto it = std::search(text.begin(), text.end(), match.begin(), match.end(), [](char a, char b) {
    return std::toupper(static_cast<unsigned char>(a)) ==
           std::toupper(static_cast<unsigned char>(b));
  });
  return it != text.end();
}

// Callers may pass a null err; the code is stored only when there is somewhere to put it.
void setErr(std::uint32_t* err, std::uint32_t code) {
  if (err) *err = code;
}

// True, with the fault's code in *err, when the name falls under a fault.
bool faulted(const std::string& name, const std::string& match, std::uint32_t code,
             std::uint32_t* err) {
  if (!containsNoCase(name, match)) return false;
  setErr(err, code);
  return true;
}

}  // namespace

// Keeps a pointer to its FaultEnv and reads the fault settings at every call, so a fault set or
// cleared after a file was opened reaches that file too.
class FaultFile : public ForwardingFile {
 public:
  FaultFile(FaultEnv* env, std::unique_ptr<File> base, std::string name)
      : ForwardingFile(std::move(base)), env_(env), name_(std::move(name)) {}

  bool readAt(std::uint64_t offset, void* buf, std::size_t n, std::size_t* got,
              std::uint32_t* err) override {
    // A read fault never reaches the base file and reports zero bytes read.
    if (faulted(name_, env_->failReadMatch_, env_->failReadCode_, err)) {
      if (got) *got = 0;
      return false;
    }
    return base().readAt(offset, buf, n, got, err);
  }

  // Within the budget and the size cap the write goes through whole; past
  // either only what they leave is written, and the write fails with a full
  // disk.
  bool writeAt(std::uint64_t offset, const void* buf, std::size_t n, std::size_t* put,
               std::uint32_t* err) override {
    // Cleared first so that a zero-byte write, which never calls the base, still reports success.
    setErr(err, ERR_OK);
    std::int64_t& budget = env_->writeBudget_;
    const std::uint64_t cap = env_->fileSizeCap_;
    // Room is the smaller of what the size cap leaves past offset and the remaining budget. With
    // cap 1000, offset 990, n 20 and budget 4: room 10, then 4; 4 bytes are written, the budget
    // drops to 0 and the call fails with 112 having put 4.
    std::uint64_t room = offset < cap ? cap - offset : 0;
    if (budget >= 0) room = std::min(room, static_cast<std::uint64_t>(budget));
    const bool overBudget = room < n;
    const std::size_t allowed = overBudget ? static_cast<std::size_t>(room) : n;
    std::size_t done = 0;
    // With no room the base is not called at all; the write then fails below only if n was above
    // zero.
    bool ok = allowed == 0 || base().writeAt(offset, buf, allowed, &done, err);
    // The budget shrinks by what the base actually wrote, not by what was asked; an unlimited
    // budget (-1) is left alone.
    if (budget >= 0) budget -= static_cast<std::int64_t>(done);
    if (put) *put = done;
    // A base failure keeps the base's own code; 112 is reported only when the base wrote its part
    // whole.
    if (ok && overBudget) {
      setErr(err, ERR_DISK_FULL);
      ok = false;
    }
    return ok;
  }

  // The sync fault has no name match: it applies to every wrapped file.
  bool sync(std::uint32_t* err) override {
    if (env_->failSyncCode_ != 0) {
      setErr(err, env_->failSyncCode_);
      return false;
    }
    return base().sync(err);
  }

 private:
  FaultEnv* env_;
  std::string name_;  // the name as opened, for the read-fault match
};

// A null base means the real POSIX Env.
FaultEnv::FaultEnv(Env* base) : base_(base ? base : Env::real()) {}

void FaultEnv::failOpens(const std::string& match, std::uint32_t code) {
  failOpenMatch_ = match;
  failOpenCode_ = code;
}

void FaultEnv::failCreates(const std::string& match, std::uint32_t code) {
  failCreateMatch_ = match;
  failCreateCode_ = code;
}

void FaultEnv::failReads(const std::string& match, std::uint32_t code) {
  failReadMatch_ = match;
  failReadCode_ = code;
}

// Every negative value becomes -1, the single "no limit" mark that writeAt tests.
void FaultEnv::setWriteBudget(std::int64_t bytes) { writeBudget_ = bytes < 0 ? -1 : bytes; }

void FaultEnv::capFileSize(std::uint64_t bytes) { fileSizeCap_ = bytes; }

void FaultEnv::failSyncs(std::uint32_t code) { failSyncCode_ = code; }

// Resets every fault, the budget, the cap and the clock; the read and write counts are not
// touched.
void FaultEnv::clear() {
  failOpenMatch_.clear();
  failCreateMatch_.clear();
  failReadMatch_.clear();
  failOpenCode_ = failCreateCode_ = failReadCode_ = failSyncCode_ = 0;
  writeBudget_ = -1;
  fileSizeCap_ = UINT64_MAX;
  fixedTime_ = LocalTime{0, 0, 0, 0, 0, 0};
}

// A failed base open stays nullptr, so the base's error code in *err reaches the caller.
std::unique_ptr<File> FaultEnv::wrapped(std::unique_ptr<File> file, const std::string& name) {
  if (!file) return nullptr;
  return std::make_unique<FaultFile>(this, std::move(file), name);
}

std::unique_ptr<File> FaultEnv::openFile(const std::string& name, Access access, Share share,
                                         std::uint32_t* err) {
  // The fault is checked before the base is asked, so no file is opened when it fires.
  if (faulted(name, failOpenMatch_, failOpenCode_, err)) return nullptr;
  return wrapped(base_->openFile(name, access, share, err), name);
}

std::unique_ptr<File> FaultEnv::createFile(const std::string& name, std::uint32_t* err) {
  if (faulted(name, failCreateMatch_, failCreateCode_, err)) return nullptr;
  return wrapped(base_->createFile(name, err), name);
}

// The open fault is checked first, so when both match, the open's code is the one reported.
std::unique_ptr<File> FaultEnv::openOrCreateFile(const std::string& name, std::uint32_t* err) {
  if (faulted(name, failOpenMatch_, failOpenCode_, err) ||
      faulted(name, failCreateMatch_, failCreateCode_, err))
    return nullptr;
  return wrapped(base_->openOrCreateFile(name, err), name);
}

std::string FaultEnv::findFile(const std::string& name) { return base_->findFile(name); }
bool FaultEnv::fileExists(const std::string& name) { return base_->fileExists(name); }
bool FaultEnv::removeFile(const std::string& name, std::uint32_t* err) {
  return base_->removeFile(name, err);
}
std::string FaultEnv::fullPath(const std::string& name) { return base_->fullPath(name); }
std::string FaultEnv::currentFolder() { return base_->currentFolder(); }
std::string FaultEnv::programPath() { return base_->programPath(); }
unsigned FaultEnv::setHandleCount(unsigned count) { return base_->setHandleCount(count); }

Env::LocalTime FaultEnv::localTime() {
  // A year of 0 marks the fixed clock as unset.
  return fixedTime_.year != 0 ? fixedTime_ : base_->localTime();
}

void FaultEnv::setLocalTime(const LocalTime& t) { fixedTime_ = t; }

}  // namespace os
