// The record moves of a pack: every live record, in record order, moves
// down over the records marked deleted. The records are taken a block at a
// time; once a gap has opened every live record moves down, so the moved
// records of a block land in one run that ends before the block's own
// start, and each block costs one read and at most one write.
#pragma once

#include <cstdint>
#include <vector>

namespace dbffile {

class PackCompactor {
 public:
  explicit PackCompactor(std::uint32_t recordLength);

  // Records per block, and the bytes of a block of them.
  std::uint32_t recordsPerBlock() const { return perBlock_; }
  std::size_t blockBytes() const { return static_cast<std::size_t>(perBlock_) * length_; }

  // Takes the records first .. first + n - 1, whose bytes `block` holds, in
  // record order after the blocks taken before. The records of them that
  // must move are then run(), to be written from record runStart() on.
  void take(std::uint32_t first, const char* block, std::uint32_t n);
  const std::vector<char>& run() const { return run_; }
  std::uint32_t runStart() const { return runStart_; }
  // The live records taken so far: the count after the pack.
  std::uint32_t live() const { return live_; }

 private:
  std::uint32_t length_;
  std::uint32_t perBlock_;
  std::vector<char> run_;
  std::uint32_t runStart_ = 0;
  std::uint32_t live_ = 0;
};

}  // namespace dbffile
