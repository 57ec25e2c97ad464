// The local driver's fields as descriptors: names as a create takes them
// and the kind each type letter reads as.
#include <gtest/gtest.h>

#include "dbf/dbf_fields.h"

namespace dbf {
namespace {

// Spaces, tabs, CR and LF are trimmed from both ends and letters are upper-cased. A 70-character
// name keeps its first 63, and a name that is only blanks cleans to an empty string.
TEST(DbfFields, FieldNamesAreCleanedLikeTheFileAndCutAtSixtyThree) {
  EXPECT_EQ(cleanFieldName(" \t\r\ncodigo  "), "CODIGO");
  EXPECT_EQ(cleanFieldName(std::string(70, 'a')), std::string(63, 'A'));
  EXPECT_EQ(cleanFieldName("   "), "");
}

// 'N' and 'F' both read as Numeric, and 'I' and '2' both read as Integer. 'G' and an unknown
// letter such as '0' fall to Other. typeLetter keeps the letter exactly as written in every case.
TEST(DbfFields, TypeLettersReadAsTheirKinds) {
  using K = tbl::FieldKind;
  const struct {
    char letter;
    K kind;
  } cases[] = {{'C', K::Character}, {'N', K::Numeric},  {'F', K::Numeric}, {'L', K::Logical},
               {'D', K::Date},      {'I', K::Integer},  {'2', K::Integer}, {'+', K::AutoInc},
               {'Y', K::Currency},  {'B', K::Double},   {'T', K::TimeStamp}, {'=', K::ModTime},
               {'^', K::RowVersion}, {'V', K::VarLength}, {'M', K::Memo},  {'P', K::Image},
               {'W', K::Binary},    {'G', K::Other},    {'0', K::Other}};
  for (const auto& c : cases) {
    dbffile::Descriptor d;
    d.name = "F";
    d.type = c.letter;
    d.width = 8;
    EXPECT_EQ(fieldOf(d).kind, c.kind) << c.letter;
    EXPECT_EQ(fieldOf(d).typeLetter, c.letter);
  }
}

TEST(DbfFields, DescriptorKeepsWhatTheFieldHolds) {
  tbl::Field f;
  f.name = "PRICE";
  f.typeLetter = 'N';
  f.kind = tbl::FieldKind::Numeric;
  f.width = 9;
  f.decimals = 2;
  f.binary = true;
  f.offset = 17;
  // Round trip through a file descriptor: name, letter, kind, width, decimals and the binary flag
  // survive, but offset does not.
  const tbl::Field back = fieldOf(descriptorOf(f));
  EXPECT_EQ(back.name, "PRICE");
  EXPECT_EQ(back.typeLetter, 'N');
  EXPECT_EQ(back.kind, tbl::FieldKind::Numeric);
  EXPECT_EQ(back.width, 9);
  EXPECT_EQ(back.decimals, 2);
  EXPECT_TRUE(back.binary);
  EXPECT_EQ(back.offset, 0u);  // places in the record are the reader's
}

}  // namespace
}  // namespace dbf
