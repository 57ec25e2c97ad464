// A test double of the platform's Env for a disk that has run out of room:
// files may not grow past a size cap, while writes inside what a file
// already holds still succeed, as on a real full disk (rewriting a header
// in place needs no new space). A write that would pass the cap puts what
// fits and fails with 112 (disk full). Everything else goes to the real Env.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>

#include "os/env.h"

namespace robust {

class FullDiskEnv : public os::Env {
 public:
  // No limit until capFileSize is called.
  void capFileSize(std::uint64_t bytes) { cap_ = bytes; }

  std::unique_ptr<os::File> openFile(const std::string& name, os::Access access, os::Share share,
                                     std::uint32_t* err) override {
    return wrap(real_->openFile(name, access, share, err));
  }
  std::unique_ptr<os::File> createFile(const std::string& name, std::uint32_t* err) override {
    return wrap(real_->createFile(name, err));
  }
  std::string findFile(const std::string& name) override { return real_->findFile(name); }
  bool fileExists(const std::string& name) override { return real_->fileExists(name); }
  bool removeFile(const std::string& name, std::uint32_t* err) override {
    return real_->removeFile(name, err);
  }
  std::string fullPath(const std::string& name) override { return real_->fullPath(name); }
  std::string currentFolder() override { return real_->currentFolder(); }
  std::string programPath() override { return real_->programPath(); }
  unsigned setHandleCount(unsigned count) override { return real_->setHandleCount(count); }
  LocalTime localTime() override { return real_->localTime(); }

 private:
  class CappedFile : public os::File {
   public:
    CappedFile(std::unique_ptr<os::File> base, const std::uint64_t* cap)
        : base_(std::move(base)), cap_(cap) {}
    bool readAt(std::uint64_t offset, void* buf, std::size_t n, std::size_t* got,
                std::uint32_t* err) override {
      return base_->readAt(offset, buf, n, got, err);
    }
    bool writeAt(std::uint64_t offset, const void* buf, std::size_t n, std::size_t* put,
                 std::uint32_t* err) override {
      const std::uint64_t room = offset < *cap_ ? *cap_ - offset : 0;
      if (n <= room) return base_->writeAt(offset, buf, n, put, err);
      std::size_t done = 0;
      if (room > 0) base_->writeAt(offset, buf, static_cast<std::size_t>(room), &done, err);
      if (put) *put = done;
      if (err) *err = os::ERR_DISK_FULL;
      return false;
    }
    bool size(std::uint64_t* out, std::uint32_t* err) override { return base_->size(out, err); }
    bool truncate(std::uint64_t size, std::uint32_t* err) override {
      return base_->truncate(size, err);
    }
    bool sync(std::uint32_t* err) override { return base_->sync(err); }
    bool lockRange(std::uint64_t offset, std::uint64_t len, bool exclusive,
                   std::uint32_t* err) override {
      return base_->lockRange(offset, len, exclusive, err);
    }
    bool unlockRange(std::uint64_t offset, std::uint64_t len, std::uint32_t* err) override {
      return base_->unlockRange(offset, len, err);
    }
    const std::string& path() const override { return base_->path(); }

   private:
    std::unique_ptr<os::File> base_;
    const std::uint64_t* cap_;
  };

  std::unique_ptr<os::File> wrap(std::unique_ptr<os::File> file) {
    if (!file) return nullptr;
    return std::make_unique<CappedFile>(std::move(file), &cap_);
  }

  os::Env* real_ = os::Env::real();
  std::uint64_t cap_ = UINT64_MAX;
};

}  // namespace robust
