/*
 * Computes a pack's record moves block by block, keeping the live count across calls.
 */
#include "dbffile/pack_compactor.h"

#include <algorithm>

#include "dbffile/layout.h"

namespace dbffile {
namespace {

constexpr std::uint32_t kPackBlockBytes = 64 * 1024;

}  // namespace

PackCompactor::PackCompactor(std::uint32_t recordLength)
    : length_(std::max<std::uint32_t>(recordLength, 1)),
      perBlock_(std::max<std::uint32_t>(1, kPackBlockBytes / length_)) {}

void PackCompactor::take(std::uint32_t first, const char* block, std::uint32_t n) {
  run_.clear();
  runStart_ = 0;
  for (std::uint32_t i = 0; i < n; ++i) {
    const char* record = block + static_cast<std::size_t>(i) * length_;
    if (record[0] == kDeletedFlag) continue;
    ++live_;
    // With first 1 and record 2 deleted, record 1 stays; records 3 and 4 get live 2 and 3, so run
    // holds both with runStart 2.
    if (live_ == first + i) continue;  // no gap before it yet
    if (run_.empty()) runStart_ = live_;
    run_.insert(run_.end(), record, record + length_);
  }
}

}  // namespace dbffile
