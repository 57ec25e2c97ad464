// The DBF bytes on their own: the new-table image, descriptors, the header
// rewrite and the version bytes, without any file.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "dbffile/descriptor.h"
#include "dbffile/header.h"
#include "dbffile/little_endian.h"
#include "dbffile/structure.h"

namespace dbffile {
namespace {

// Builds a character descriptor; every other member keeps its default.
Descriptor charField(const std::string& name, std::uint16_t width) {
  Descriptor d;
  d.name = name;
  d.type = 'C';
  d.width = width;
  return d;
}

// The image for the two test fields and the fixture's date must equal the 99 bytes the create
// writes: 98 header bytes and the end mark.
TEST(DbfLayout, NewTableImageIsTheNinetyNineBytesOfTheTestTable) {
  const std::vector<std::uint8_t> expected = {
      0x03, 0x79, 0x03, 0x0E, 0x00, 0x00, 0x00, 0x00, 0x62, 0x00, 0x22, 0x00, 0x00, 0x00, 0x00, 0x00,
      0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
      0x43, 0x4F, 0x44, 0x49, 0x47, 0x4F, 0x00, 0x00, 0x00, 0x00, 0x00, 0x43, 0x00, 0x00, 0x00, 0x00,
      0x03, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
      0x44, 0x45, 0x53, 0x43, 0x52, 0x49, 0x43, 0x41, 0x4F, 0x00, 0x00, 0x43, 0x00, 0x00, 0x00, 0x00,
      0x1E, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
      0x0D, 0x00, 0x1A};
  EXPECT_EQ(newTableImage({charField("CODIGO", 3), charField("DESCRICAO", 30)}, {2021, 3, 14}),
            expected);
}

// A character width above 255 spans two bytes: 300 = 1 * 256 + 44, so 0x2C goes at kWidthAt and
// 0x01 takes the decimals slot, and decoding gives back 300 with decimals 0.
TEST(DbfLayout, CharacterWidthIsOneSixteenBitNumber) {
  const DescriptorBytes raw = encodeDescriptor(charField("LONGTEXT", 300));
  EXPECT_EQ(raw[kWidthAt], 0x2C);
  EXPECT_EQ(raw[kDecimalsAt], 0x01);
  const Descriptor back = decodeDescriptor(raw.data());
  EXPECT_EQ(back.width, 300);
  EXPECT_EQ(back.decimals, 0);
}

// Numeric fields keep width and decimals as two separate bytes, and the binary flag sets
// kFieldFlagBinary in the field flags byte.
TEST(DbfLayout, NumericKeepsWidthAndDecimalsInTwoBytes) {
  Descriptor d;
  d.name = "AMOUNT";
  d.type = 'N';
  d.width = 12;
  d.decimals = 2;
  d.binary = true;
  const DescriptorBytes raw = encodeDescriptor(d);
  EXPECT_EQ(raw[kWidthAt], 12);
  EXPECT_EQ(raw[kDecimalsAt], 2);
  EXPECT_EQ(raw[kFieldFlagsAt], kFieldFlagBinary);
  const Descriptor back = decodeDescriptor(raw.data());
  EXPECT_EQ(back.name, "AMOUNT");
  EXPECT_EQ(back.type, 'N');
  EXPECT_EQ(back.width, 12);
  EXPECT_EQ(back.decimals, 2);
  EXPECT_TRUE(back.binary);
}

// A 14-character name keeps its first 10 bytes and byte 10 is written as zero; decoding reads only
// the first 10, so a nonzero byte 10 is ignored.
TEST(DbfLayout, NameTakesTenBytesAndByteTenIsIgnored) {
  DescriptorBytes raw = encodeDescriptor(charField("ABCDEFGHIJKLMN", 5));
  EXPECT_EQ(std::string(reinterpret_cast<char*>(raw.data()), 10), "ABCDEFGHIJ");
  EXPECT_EQ(raw[10], 0);
  raw[10] = 'X';  // another writer's stray byte
  EXPECT_EQ(decodeDescriptor(raw.data()).name, "ABCDEFGHIJ");
}

TEST(DbfLayout, NamesAreReadCleaned) {
  const struct {
    const char* stored;
    const char* read;
  } cases[] = {{"name", "NAME"}, {" \tab  ", "AB"}, {"   ", ""}, {"", ""}, {"a b", "A B"}};
  // Decoding trims blanks and tabs around the name, upper-cases it and keeps an inner space; an
  // all-blank or empty name becomes empty.
  for (const auto& c : cases) {
    std::uint8_t raw[kDescriptorSize] = {};
    std::memcpy(raw, c.stored, std::strlen(c.stored));
    raw[kTypeAt] = 'C';
    EXPECT_EQ(decodeDescriptor(raw).name, c.read) << '"' << c.stored << '"';
  }
  // cleanName also drops carriage returns and line feeds.
  EXPECT_EQ(cleanName(" \t\r\ncodigo  "), "CODIGO");
}

TEST(DbfLayout, HeaderRewriteKeepsReservedBytesAndSetsOnlyBitZero) {
  HeaderBytes raw{};
  // Bytes 12 to 31 get distinct values, so a reserved byte the encoder touched would show; the
  // flags byte starts with bit 0 and two other bits set.
  for (std::size_t i = 12; i < 32; ++i) raw[i] = static_cast<std::uint8_t>(0xA0 + i);
  raw[kTableFlagsAt] = 0x07;  // structural index and two other bits
  Header info;
  info.version = 0x83;  // a memo-file mark stays as given
  info.recordCount = 999;
  info.headerLength = 98;
  info.recordLength = 34;
  info.structuralIndex = false;
  // Encoding writes the version as given and the date as the year less 1900 (2024 gives 124), then
  // month and day; with structuralIndex false only bit 0 clears, so 0x07 becomes 0x06.
  encodeHeader(&raw, info, {2024, 12, 31});
  EXPECT_EQ(raw[kVersionAt], 0x83);
  EXPECT_EQ(raw[1], 124);
  EXPECT_EQ(raw[2], 12);
  EXPECT_EQ(raw[3], 31);
  EXPECT_EQ(getU32(&raw[kRecordCountAt]), 999u);
  EXPECT_EQ(raw[kTableFlagsAt], 0x06);
  for (std::size_t i = 12; i < 32; ++i)
    if (i != kTableFlagsAt) {
      EXPECT_EQ(raw[i], 0xA0 + i) << "byte " << i;
    }
  const Header back = decodeHeader(raw);
  EXPECT_EQ(back.version, 0x83);
  EXPECT_EQ(back.recordCount, 999u);
  EXPECT_EQ(back.headerLength, 98);
  EXPECT_EQ(back.recordLength, 34);
  EXPECT_FALSE(back.structuralIndex);
  // Setting structuralIndex again restores bit 0, giving 0x07.
  info.structuralIndex = true;
  encodeHeader(&raw, info, {2024, 12, 31});
  EXPECT_EQ(raw[kTableFlagsAt], 0x07);
}

TEST(DbfLayout, AcceptedVersionBytes) {
  int accepted = 0;
  // Tries every possible byte value: exactly 15 are accepted.
  for (int v = 0; v < 256; ++v) accepted += isAcceptedVersion(static_cast<std::uint8_t>(v));
  EXPECT_EQ(accepted, 15);
  EXPECT_TRUE(isAcceptedVersion(0x03));
  EXPECT_TRUE(isAcceptedVersion(0xF5));
  EXPECT_FALSE(isAcceptedVersion('A'));
  EXPECT_FALSE(isAcceptedVersion(0x00));
}

TEST(DbfLayout, UsableHeaders) {
  const struct {
    std::uint8_t version;
    std::uint16_t headerLength;
    bool usable;
  } cases[] = {{0x03, 98, true}, {0x03, 64, true},  {0x03, 63, false},
               {0x03, 0, false}, {0x00, 98, false}, {0xF5, 65535, true}};
  // A header is usable only with an accepted version and a long enough header length: 64 passes,
  // 63 and 0 fail, and 65535 passes.
  for (const auto& c : cases) {
    Header h;
    h.version = c.version;
    h.headerLength = c.headerLength;
    EXPECT_EQ(headerUsable(h), c.usable) << int(c.version) << " " << c.headerLength;
  }
}

}  // namespace
}  // namespace dbffile
