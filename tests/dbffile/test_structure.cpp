// The structure checks both readers make on an open: which descriptor
// areas make a file no table, and what the record-length word may say.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "dbffile/field_types.h"
#include "dbffile/structure.h"

namespace dbffile {
namespace {

// Builds a descriptor byte by byte rather than through encodeDescriptor, so a case can hold any
// type letter or width, including the ones wellFormed rejects. The name is copied without its
// terminator, and every byte not set here stays zero from `d{}`.
DescriptorBytes raw(const char* name, char type, std::uint8_t width, std::uint8_t decimals = 0) {
  DescriptorBytes d{};
  std::memcpy(d.data(), name, std::strlen(name));
  d[kTypeAt] = static_cast<std::uint8_t>(type);
  d[kWidthAt] = width;
  d[kDecimalsAt] = decimals;
  return d;
}

// A "C" field of a 16-bit width.
DescriptorBytes wideText(const char* name, std::uint16_t width) {
  // Goes through encodeDescriptor because a width above 255 does not fit the single width byte
  // that raw writes.
  Descriptor d;
  d.name = name;
  d.width = width;
  return encodeDescriptor(d);
}

// A descriptor area of the given descriptors, then 0x0D and 0x00.
std::vector<std::uint8_t> area(const std::vector<DescriptorBytes>& descriptors) {
  // Two descriptors give 2 * kDescriptorSize + 2 bytes: the descriptors back to back, then the end
  // mark and the pad byte.
  std::vector<std::uint8_t> out;
  for (const DescriptorBytes& d : descriptors) out.insert(out.end(), d.begin(), d.end());
  out.push_back(kDescriptorEnd);
  out.push_back(kDescriptorPad);
  return out;
}

TEST(DbfStructure, WellFormedDescriptors) {
  const struct {
    const char* what;
    DescriptorBytes d;
    bool wellFormed;
  } cases[] = {
      {"plain C", raw("NAME", 'C', 10), true},
      {"unknown letter", raw("NAME", 'X', 10), false},
      {"lower-case letter", raw("NAME", 'c', 10), false},
      {"blank name", raw("   ", 'C', 10), false},
      {"empty name", raw("", 'C', 10), false},
      {"C of width 0", raw("NAME", 'C', 0), false},
      {"L of width 1", raw("FLAG", 'L', 1), true},
      {"L of width 2", raw("FLAG", 'L', 2), false},
      {"D of width 8", raw("DAY", 'D', 8), true},
      {"D of width 3", raw("DAY", 'D', 3), true},
      {"D of width 5", raw("DAY", 'D', 5), false},
      {"N 10.2", raw("AMOUNT", 'N', 10, 2), true},
      {"N of width 255", raw("AMOUNT", 'N', 255), true},
      {"N of width 0", raw("AMOUNT", 'N', 0), false},
      {"M of width 10", raw("NOTES", 'M', 10), true},
      {"M of width 7", raw("NOTES", 'M', 7), false},
      {"I of width 4", raw("COUNT", 'I', 4), true},
      {"I of width 5", raw("COUNT", 'I', 5), false},
  };
  // Each case is decoded from its raw bytes before the check, and its label names it in any
  // failure.
  for (const auto& c : cases) {
    EXPECT_EQ(wellFormed(decodeDescriptor(c.d.data())), c.wellFormed) << c.what;
  }
}

TEST(DbfStructure, FieldsEndAtTheTerminatorOrTheLastWholeSlot) {
  const std::vector<std::uint8_t> two = area({raw("A", 'C', 3), raw("B", 'N', 5, 1)});
  // The word 9 is the length the fields make: 1 deletion-flag byte + 3 + 5.
  std::optional<Structure> s = decodeStructure(two.data(), two.size(), 9);
  ASSERT_TRUE(s);
  ASSERT_EQ(s->fields.size(), 2u);
  EXPECT_EQ(s->fields[1].name, "B");
  EXPECT_EQ(s->fields[1].decimals, 1);
  EXPECT_EQ(s->recordLength, 9u);
  // Without the terminator: every whole slot is a field; a part slot is not.
  std::vector<std::uint8_t> cut(two.begin(), two.begin() + 2 * kDescriptorSize + 20);
  s = decodeStructure(cut.data(), cut.size(), 9);
  ASSERT_TRUE(s);
  EXPECT_EQ(s->fields.size(), 2u);
}

TEST(DbfStructure, AreasThatMakeTheFileNoTable) {
  // These fields make records of 1 + 3 + 30 = 34 bytes, so a word of 34 matches, 33 and 40
  // contradict it, and 0 is taken as unset and replaced.
  const std::vector<std::uint8_t> sound = area({raw("A", 'C', 3), raw("B", 'C', 30)});
  const struct {
    const char* what;
    std::vector<std::uint8_t> bytes;
    std::uint16_t recordLengthWord;
    bool table;
  } cases[] = {
      {"as the fields make it", sound, 34, true},
      {"record-length word 0: repaired", sound, 0, true},
      {"record-length word too long", sound, 40, false},
      {"record-length word too short", sound, 33, false},
      {"no field", area({}), 0, false},
      {"a field not well formed", area({raw("A", 'C', 3), raw("B", 'X', 30)}), 0, false},
      {"records of 65535 bytes", area({wideText("A", 40000), wideText("B", 25534)}), 0, true},
      {"records longer than 65535 bytes", area({wideText("A", 40000), wideText("B", 25535)}), 0,
       false},
  };
  for (const auto& c : cases) {
    const std::optional<Structure> s =
        decodeStructure(c.bytes.data(), c.bytes.size(), c.recordLengthWord);
    EXPECT_EQ(s.has_value(), c.table) << c.what;
    // Only the cases built from `sound` have a known length, 34. For the word 0 this checks that
    // it was repaired to that length.
    if (s && c.bytes == sound) {
      EXPECT_EQ(s->recordLength, 34u) << c.what;
    }
  }
}

}  // namespace
}  // namespace dbffile
