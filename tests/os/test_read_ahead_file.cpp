// Reads served from a block read ahead: the bytes are always the file's,
// whatever was written or cut through the same file; runs in either
// direction cost few reads of the file, jumps cost what they did.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "os/read_ahead_file.h"

namespace {

constexpr std::size_t kRecord = 34;
constexpr std::size_t kHeader = 98;
constexpr std::size_t kRecords = 20000;  // about ten full blocks

// A file in memory that counts the reads reaching it and can fail them.
class MemoryFile : public os::File {
 public:
  std::string bytes;
  long reads = 0;
  std::uint32_t failReadsWith = 0;
  std::size_t writeRoom = SIZE_MAX;  // bytes a write may still put

  bool readAt(std::uint64_t offset, void* buf, std::size_t n, std::size_t* got,
              std::uint32_t* err) override {
    ++reads;
    *got = 0;
    *err = failReadsWith;
    if (failReadsWith) return false;
    if (offset < bytes.size()) *got = std::min(n, bytes.size() - offset);
    std::memcpy(buf, bytes.data() + offset, *got);
    return true;
  }
  bool writeAt(std::uint64_t offset, const void* buf, std::size_t n, std::size_t* put,
               std::uint32_t* err) override {
    *put = std::min(n, writeRoom);
    writeRoom -= *put;
    if (bytes.size() < offset + *put) bytes.resize(offset + *put, '\0');
    std::memcpy(bytes.data() + offset, buf, *put);
    *err = *put == n ? os::ERR_OK : os::ERR_DISK_FULL;
    return *put == n;
  }
  bool size(std::uint64_t* out, std::uint32_t*) override {
    *out = bytes.size();
    return true;
  }
  bool truncate(std::uint64_t size, std::uint32_t*) override {
    bytes.resize(size);
    return true;
  }
  bool sync(std::uint32_t*) override { return true; }
  bool lockRange(std::uint64_t, std::uint64_t, bool, std::uint32_t*) override { return true; }
  bool unlockRange(std::uint64_t, std::uint64_t, std::uint32_t*) override { return true; }
  const std::string& path() const override { return path_; }

 private:
  std::string path_ = "memory";
};

std::string recordBytes(std::size_t n, char fill) {
  std::string r(kRecord, fill);
  const std::string number = std::to_string(n);
  r.replace(1, number.size(), number);
  return r;
}

class ReadAheadFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto owned = std::make_unique<MemoryFile>();
    memory = owned.get();
    memory->bytes.assign(kHeader, 'H');
    for (std::size_t n = 1; n <= kRecords; ++n) memory->bytes += recordBytes(n, ' ');
    file = os::withReadAhead(std::move(owned));
  }

  static std::uint64_t offsetOf(std::size_t n) { return kHeader + (n - 1) * kRecord; }

  // Record n as the wrapper serves it, checked against the file's bytes.
  void expectRecord(std::size_t n) {
    std::string got(kRecord, '?');
    std::size_t count = 0;
    std::uint32_t err = 0;
    ASSERT_TRUE(file->readAt(offsetOf(n), got.data(), kRecord, &count, &err)) << "record " << n;
    EXPECT_EQ(count, kRecord);
    EXPECT_EQ(got, memory->bytes.substr(offsetOf(n), kRecord)) << "record " << n;
  }

  void write(std::size_t n, const std::string& record) {
    std::size_t put = 0;
    std::uint32_t err = 0;
    file->writeAt(offsetOf(n), record.data(), record.size(), &put, &err);
  }

  MemoryFile* memory = nullptr;
  std::unique_ptr<os::File> file;
};

TEST_F(ReadAheadFileTest, AForwardRunReadsWholeBlocks) {
  for (std::size_t n = 1; n <= kRecords; ++n) expectRecord(n);
  const long fileBlocks = static_cast<long>(kRecords * kRecord / os::kReadAheadBlock) + 1;
  // One plain read, a few growing blocks, then one read per full block.
  EXPECT_LE(memory->reads, fileBlocks + 6);
}

TEST_F(ReadAheadFileTest, ABackwardRunReadsTheBlocksEndingAtEachRecord) {
  for (std::size_t n = kRecords; n >= 1; --n) expectRecord(n);
  const long fileBlocks = static_cast<long>(kRecords * kRecord / os::kReadAheadBlock) + 1;
  EXPECT_LE(memory->reads, fileBlocks + 6);
}

TEST_F(ReadAheadFileTest, JumpsGoToTheFileAsAsked) {
  for (std::size_t n : {500u, 3u, 9000u, 77u, 19999u}) expectRecord(n);
  EXPECT_EQ(memory->reads, 5);
}

TEST_F(ReadAheadFileTest, WritesReachTheBlockSoNoStaleBytesAreServed) {
  for (std::size_t n = 1; n <= 100; ++n) expectRecord(n);
  const long before = memory->reads;
  write(50, recordBytes(50, '*'));                    // inside the block
  write(1, recordBytes(1, 'X').substr(0, 10));        // part of a record
  const std::string two = recordBytes(99, 'A') + recordBytes(100, 'B') + recordBytes(101, 'C');
  write(99, two);  // across the block's end and past it
  for (std::size_t n : {50u, 1u, 99u, 100u, 101u}) expectRecord(n);
  EXPECT_EQ(memory->bytes.substr(offsetOf(50), kRecord), recordBytes(50, '*'));
  EXPECT_LE(memory->reads - before, 2);  // still served from the block
}

TEST_F(ReadAheadFileTest, AShortWriteDropsTheBlock) {
  for (std::size_t n = 1; n <= 10; ++n) expectRecord(n);
  memory->writeRoom = kRecord / 2;
  write(5, recordBytes(5, '#'));
  // Half the record reached the file; the read shows exactly that.
  expectRecord(5);
  EXPECT_EQ(memory->bytes.substr(offsetOf(5), kRecord / 2),
            recordBytes(5, '#').substr(0, kRecord / 2));
}

TEST_F(ReadAheadFileTest, ATruncationDropsTheBlock) {
  for (std::size_t n = 1; n <= 100; ++n) expectRecord(n);
  std::uint32_t err = 0;
  ASSERT_TRUE(file->truncate(offsetOf(40), &err));
  // Records 40 on are gone: a read there comes back empty, as from the file.
  std::string got(kRecord, '?');
  std::size_t count = 1;
  EXPECT_TRUE(file->readAt(offsetOf(60), got.data(), kRecord, &count, &err));
  EXPECT_EQ(count, 0u);
  expectRecord(39);
}

TEST_F(ReadAheadFileTest, AFailedBlockReadReportsTheFilesFailure) {
  expectRecord(1);
  memory->failReadsWith = os::ERR_READ_FAULT;
  std::string got(kRecord, '?');
  std::size_t count = 7;
  std::uint32_t err = 0;
  EXPECT_FALSE(file->readAt(offsetOf(2), got.data(), kRecord, &count, &err));
  EXPECT_EQ(count, 0u);
  EXPECT_EQ(err, static_cast<std::uint32_t>(os::ERR_READ_FAULT));
  memory->failReadsWith = 0;
  expectRecord(3);
}

TEST_F(ReadAheadFileTest, LargeReadsGoStraightThrough) {
  std::string block(os::kReadAheadBlock, '?');
  std::size_t count = 0;
  std::uint32_t err = 0;
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(file->readAt(offsetOf(1) + i * block.size(), block.data(), block.size(), &count,
                             &err));
    EXPECT_EQ(block, memory->bytes.substr(offsetOf(1) + i * block.size(), block.size()));
  }
  EXPECT_EQ(memory->reads, 3);
}

}  // namespace
