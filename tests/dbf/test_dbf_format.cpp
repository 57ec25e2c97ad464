// The DBF layout on its own: the new-table image, descriptors and the header
// rewrite, without any file.
#include <gtest/gtest.h>

#include <cstring>

#include "dbf/dbf_format.h"
#include "test_support.h"

namespace dbf {
namespace {

// A 'C' field of the given width. Its kind is left at its default, so only the letter says it is
// character.
tbl::Field charField(const std::string& name, std::uint16_t width) {
  tbl::Field f;
  f.name = name;
  f.typeLetter = 'C';
  f.width = width;
  return f;
}

// The new empty table with two character fields is compared byte for byte against a fixed image.
// The clock passed in makes the date bytes repeatable.
TEST(DbfFormat, NewTableImageIsTheNinetyNineBytesOfTheTestTable) {
  const dbftest::Bytes expected = {
      0x03, 0x79, 0x03, 0x0E, 0x00, 0x00, 0x00, 0x00, 0x62, 0x00, 0x22, 0x00, 0x00, 0x00, 0x00, 0x00,
      0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
      0x43, 0x4F, 0x44, 0x49, 0x47, 0x4F, 0x00, 0x00, 0x00, 0x00, 0x00, 0x43, 0x00, 0x00, 0x00, 0x00,
      0x03, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
      0x44, 0x45, 0x53, 0x43, 0x52, 0x49, 0x43, 0x41, 0x4F, 0x00, 0x00, 0x43, 0x00, 0x00, 0x00, 0x00,
      0x1E, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
      0x0D, 0x00, 0x1A};
  auto image = newTableImage({charField("CODIGO", 3), charField("DESCRICAO", 30)},
                             {2021, 3, 14, 23, 59, 59});
  EXPECT_EQ(image, expected);
}

// 300 does not fit in one byte, so it takes bytes 16 and 17 as a little-endian 16-bit number: 300
// = 0x012C, stored as 0x2C then 0x01. Decimals then reads as 0 instead of taking byte 17.
TEST(DbfFormat, CharacterWidthIsOneSixteenBitNumber) {
  auto d = encodeDescriptor(charField("LONGTEXT", 300));
  EXPECT_EQ(d[16], 0x2C);
  EXPECT_EQ(d[17], 0x01);
  auto back = decodeDescriptor(d.data());
  ASSERT_TRUE(back);
  EXPECT_EQ(back->width, 300);
  EXPECT_EQ(back->decimals, 0);
}

// A name longer than ten characters is cut to ten. Byte 10 is written as 0, and a non-zero byte
// there is not read as part of the name.
TEST(DbfFormat, NameTakesTenBytesAndByteTenIsIgnored) {
  auto d = encodeDescriptor(charField("ABCDEFGHIJKLMN", 5));
  EXPECT_EQ(std::string(reinterpret_cast<char*>(d.data()), 10), "ABCDEFGHIJ");
  EXPECT_EQ(d[10], 0);
  d[10] = 'X';  // another writer's stray byte
  auto back = decodeDescriptor(d.data());
  ASSERT_TRUE(back);
  EXPECT_EQ(back->name, "ABCDEFGHIJ");
}

TEST(DbfFormat, DescriptorsTheOpenRefuses) {
  struct Case {
    const char* what;
    const char* name;
    char type;
    std::uint8_t width, decimals;
    bool accepted;
  };
  // Width rules depend on the letter: C needs a non-zero width, L exactly 1, D exactly 8, and M
  // takes 10 but not 7. A lower-case 'c' counts as an unknown letter.
  const Case cases[] = {
      {"plain C", "NAME", 'C', 10, 0, true},
      {"lower-case name cleaned", "name", 'C', 10, 0, true},
      {"unknown letter", "NAME", 'X', 10, 0, false},
      {"lower-case letter", "NAME", 'c', 10, 0, false},
      {"blank name", "   ", 'C', 10, 0, false},
      {"empty name", "", 'C', 10, 0, false},
      {"C of width 0", "NAME", 'C', 0, 0, false},
      {"L of width 1", "FLAG", 'L', 1, 0, true},
      {"L of width 2", "FLAG", 'L', 2, 0, false},
      {"D of width 8", "DAY", 'D', 8, 0, true},
      {"D of width 5", "DAY", 'D', 5, 0, false},
      {"N 10.2", "AMOUNT", 'N', 10, 2, true},
      {"M of width 10", "NOTES", 'M', 10, 0, true},
      {"M of width 7", "NOTES", 'M', 7, 0, false},
  };
  for (const Case& c : cases) {
    // The name goes at the start of a zeroed descriptor, the type at byte 11, the width at 16 and
    // the decimals at 17. Its zero padding ends the name.
    std::uint8_t raw[kDescriptorSize] = {};
    std::memcpy(raw, c.name, std::strlen(c.name));
    raw[11] = static_cast<std::uint8_t>(c.type);
    raw[16] = c.width;
    raw[17] = c.decimals;
    auto f = decodeDescriptor(raw);
    EXPECT_EQ(f.has_value(), c.accepted) << c.what;
    if (f && std::string(c.what) == "lower-case name cleaned") {
      EXPECT_EQ(f->name, "NAME");
    }
  }
}

TEST(DbfFormat, HeaderRewriteKeepsReservedBytesAndClearsOnlyBitZero) {
  HeaderBytes raw{};
  // Bytes 12..31 get distinct values so that any reserved byte the rewrite touches shows up. Byte
  // 28 is then set to 0x07.
  for (std::size_t i = 12; i < 32; ++i) raw[i] = static_cast<std::uint8_t>(0xA0 + i);
  raw[28] = 0x07;  // structural index and two other bits
  HeaderInfo info;
  info.version = 0x03;
  info.recordCount = 999;
  info.headerLength = 98;
  info.recordLength = 34;
  info.structuralIndex = false;
  encodeHeader(&raw, info, {2024, 12, 31, 0, 0, 0});
  // The year is stored as years since 1900 (2024 - 1900 = 124), followed by month 12 and day 31.
  EXPECT_EQ(raw[1], 124);
  EXPECT_EQ(raw[2], 12);
  EXPECT_EQ(raw[3], 31);
  EXPECT_EQ(dbftest::u32At(dbftest::Bytes(raw.begin(), raw.end()), 4), 999u);
  // With structuralIndex false, only bit zero of byte 28 is cleared: 0x07 becomes 0x06 and the
  // other two bits stay.
  EXPECT_EQ(raw[28], 0x06);
  for (std::size_t i = 12; i < 32; ++i)
    if (i != 28) {
      EXPECT_EQ(raw[i], 0xA0 + i) << "byte " << i;
    }
  HeaderInfo back = decodeHeader(raw);
  EXPECT_EQ(back.headerLength, 98);
  EXPECT_EQ(back.recordLength, 34);
  EXPECT_FALSE(back.structuralIndex);
}

TEST(DbfFormat, AcceptedVersionBytes) {
  int accepted = 0;
  // Counts every byte value from 0 to 255 that the open takes as a version. Exactly 15 pass.
  for (int v = 0; v < 256; ++v) accepted += isAcceptedVersion(static_cast<std::uint8_t>(v));
  EXPECT_EQ(accepted, 15);
  EXPECT_TRUE(isAcceptedVersion(0x03));
  EXPECT_TRUE(isAcceptedVersion(0xF5));
  EXPECT_FALSE(isAcceptedVersion('A'));
  EXPECT_FALSE(isAcceptedVersion(0x00));
}

// The same cleaning as the fields test, reached through this header, so both entry points give the
// same names.
TEST(DbfFormat, FieldNamesAreCleanedLikeTheCreate) {
  EXPECT_EQ(cleanFieldName(" \t\r\ncodigo  "), "CODIGO");
  EXPECT_EQ(cleanFieldName(std::string(70, 'a')).size(), 63u);
  EXPECT_EQ(cleanFieldName("   "), "");
}

}  // namespace
}  // namespace dbf
