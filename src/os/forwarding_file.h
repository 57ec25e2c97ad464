// A File that passes every call on to another one. A File that changes
// some calls (a fault-injecting one) derives from it and overrides only
// those.
#pragma once

#include <memory>
#include <string>

#include "os/env.h"

namespace os {

class ForwardingFile : public File {
 public:
  explicit ForwardingFile(std::unique_ptr<File> base) : base_(std::move(base)) {}

  bool readAt(std::uint64_t offset, void* buf, std::size_t n, std::size_t* got,
              std::uint32_t* err) override {
    return base_->readAt(offset, buf, n, got, err);
  }
  bool writeAt(std::uint64_t offset, const void* buf, std::size_t n, std::size_t* put,
               std::uint32_t* err) override {
    return base_->writeAt(offset, buf, n, put, err);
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

 protected:
  File& base() { return *base_; }

 private:
  std::unique_ptr<File> base_;
};

}  // namespace os
