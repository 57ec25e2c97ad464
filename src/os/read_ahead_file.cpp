#include "os/read_ahead_file.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "os/forwarding_file.h"

namespace os {
namespace {

// Reads at least this large skip the block: they are blocks already.
constexpr std::size_t kDirectRead = kReadAheadBlock / 4;
// The first block of a sequence is small (a browse page's worth), and each
// block that follows in the same sequence is twice the one before, up to
// the full block, so short runs pay little and long scans few calls.
constexpr std::size_t kFirstBlock = 4 * 1024;
// No read yet: no offset continues it.
constexpr std::uint64_t kNoRead = ~std::uint64_t{0};

class ReadAheadFile : public ForwardingFile {
 public:
  using ForwardingFile::ForwardingFile;

  bool readAt(std::uint64_t offset, void* buf, std::size_t n, std::size_t* got,
              std::uint32_t* err) override {
    const bool forward = offset == lastEnd_;
    const bool backward = offset + n == lastStart_;
    lastStart_ = offset;
    lastEnd_ = offset + n;
    if (n == 0 || n >= kDirectRead) {
      servedLast_ = false;
      return base().readAt(offset, buf, n, got, err);
    }
    if (!holds(offset, n)) {
      if (forward || backward) fillBlock(offset, n, backward);
      else window_ = kFirstBlock;
    }
    servedLast_ = holds(offset, n);
    if (!servedLast_) return base().readAt(offset, buf, n, got, err);
    std::memcpy(buf, block_.data() + (offset - blockStart_), n);
    if (got) *got = n;
    if (err) *err = ERR_OK;
    return true;
  }

  bool writeAt(std::uint64_t offset, const void* buf, std::size_t n, std::size_t* put,
               std::uint32_t* err) override {
    std::size_t done = 0;
    const bool ok = base().writeAt(offset, buf, n, &done, err);
    if (put) *put = done;
    if (!ok || done != n) {
      drop();
      return ok;
    }
    // The part of the write that falls inside the block goes into it.
    const std::uint64_t blockEnd = blockStart_ + blockLength_;
    const std::uint64_t from = std::max(offset, blockStart_);
    const std::uint64_t to = std::min(offset + n, blockEnd);
    if (from < to) {
      std::memcpy(block_.data() + (from - blockStart_),
                  static_cast<const char*>(buf) + (from - offset), to - from);
    }
    return ok;
  }

  bool truncate(std::uint64_t size, std::uint32_t* err) override {
    drop();
    return base().truncate(size, err);
  }

 private:
  bool holds(std::uint64_t offset, std::size_t n) const {
    return offset >= blockStart_ && offset + n <= blockStart_ + blockLength_;
  }

  void drop() { blockLength_ = 0; }

  // Reads the block that starts at the read (forward) or ends with it
  // (backward). A failed read leaves no block; the caller's own read then
  // meets the failure and reports it.
  void fillBlock(std::uint64_t offset, std::size_t n, bool backward) {
    // A sequence that used up a block goes on with a larger one.
    if (servedLast_) window_ = std::min(window_ * 2, kReadAheadBlock);
    drop();
    const std::size_t span = std::max(window_, n);
    const std::uint64_t end = offset + n;
    const std::uint64_t start = !backward ? offset : end > span ? end - span : 0;
    block_.resize(span);
    std::size_t got = 0;
    std::uint32_t err = 0;
    if (!base().readAt(start, block_.data(), span, &got, &err)) return;
    blockStart_ = start;
    blockLength_ = got;
  }

  std::vector<char> block_;
  std::uint64_t blockStart_ = 0;
  std::size_t blockLength_ = 0;
  // The last read asked for, to tell a sequence from a jump.
  std::uint64_t lastStart_ = kNoRead;
  std::uint64_t lastEnd_ = kNoRead;
  std::size_t window_ = kFirstBlock;
  bool servedLast_ = false;  // the last read came from the block
};

}  // namespace

std::unique_ptr<File> withReadAhead(std::unique_ptr<File> file) {
  if (!file) return file;
  return std::make_unique<ReadAheadFile>(std::move(file));
}

}  // namespace os
