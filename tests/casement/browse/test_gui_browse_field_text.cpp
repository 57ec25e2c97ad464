// How the browse grid shows a field's value and reads an edited text back.
#include <gtest/gtest.h>

#include "casement/browse/browse_field_text.h"
#include "runtime/settings.h"
#include "runtime/text.h"

namespace {

// Builds a bare field of the given kind and size, always named "F"; decimals default to zero, as
// in the Character, Integer and Date cases.
tbl::Field field(tbl::FieldKind kind, std::uint16_t width, std::uint16_t decimals = 0) {
  tbl::Field f;
  f.name = "F";
  f.kind = kind;
  f.width = width;
  f.decimals = decimals;
  return f;
}

class BrowseFieldText : public ::testing::Test {
 protected:
  // Date format and epoch are global settings that these tests change, so they are reset on both
  // sides of each test.
  void SetUp() override { rt::resetSettings(); }
  void TearDown() override { rt::resetSettings(); }
};

TEST_F(BrowseFieldText, DisplayFollowsTheFieldKind) {
  using K = tbl::FieldKind;
  EXPECT_EQ(cas::fieldDisplayText(field(K::Character, 5), rt::Value("Pre\xE7o")), QString::fromUtf8("Preço"));
  // Width 8 with 2 decimals: "-3.50" is five characters, so three leading spaces pad it to the
  // field's width.
  EXPECT_EQ(cas::fieldDisplayText(field(K::Numeric, 8, 2), rt::Value(-3.5)), QString("   -3.50"));
  // 12345 needs five digits but the field is three wide, so the whole width is filled with
  // asterisks.
  EXPECT_EQ(cas::fieldDisplayText(field(K::Numeric, 3), rt::Value(12345)), QString("***"));
  // A width of 4 does not cut an Integer's digits here: all five of 70000 are shown.
  EXPECT_EQ(cas::fieldDisplayText(field(K::Integer, 4), rt::Value(70000)), QString("70000"));
  EXPECT_EQ(cas::fieldDisplayText(field(K::Logical, 1), rt::Value(true)), QString(".T."));
  rt::changeSetting(rt::SET_DATEFORMAT, "DD/MM/YYYY");
  EXPECT_EQ(cas::fieldDisplayText(field(K::Date, 8), rt::Value(rt::makeDate(2024, 2, 29))),
            QString("29/02/2024"));
  // Edit text drops the trailing spaces that pad a Character value; a Numeric gets its decimals
  // but no leading padding.
  EXPECT_EQ(cas::fieldEditText(field(K::Character, 10), rt::Value("abc       ")), QString("abc"));
  EXPECT_EQ(cas::fieldEditText(field(K::Numeric, 8, 2), rt::Value(7.0)), QString("7.00"));
}

// The grid sizes a column by fieldDisplayChars: the widest value of each
// kind fits in it.
TEST_F(BrowseFieldText, DisplayCharsHoldTheWidestValueOfEachKind) {
  using K = tbl::FieldKind;
  // One field, the date format in force, and the widest value of that field's kind under that
  // format.
  struct Case {
    tbl::Field field;
    const char* dateFormat;
    rt::Value widest;
  } cases[] = {
      {field(K::Character, 30), "mm/dd/yy", rt::Value(std::string(30, 'W'))},
      {field(K::Numeric, 8, 2), "mm/dd/yy", rt::Value(-9999.99)},
      {field(K::Numeric, 3), "mm/dd/yy", rt::Value(12345)},
      {field(K::Integer, 4), "mm/dd/yy", rt::Value(-2147483648.0)},
      {field(K::AutoInc, 4), "mm/dd/yy", rt::Value(4294967295.0)},
      {field(K::Currency, 8, 4), "mm/dd/yy", rt::Value(-922337203685477.5807)},
      {field(K::Logical, 1), "mm/dd/yy", rt::Value(false)},
      {field(K::Date, 8), "mm/dd/yy", rt::Value(rt::makeDate(2024, 12, 31))},
      {field(K::Date, 8), "DD/MM/YYYY", rt::Value(rt::makeDate(2024, 12, 31))},
  };
  for (const Case& c : cases) {
    // Set per case because the format changes a date's length: "12/31/24" is eight characters,
    // "31/12/2024" is ten.
    rt::changeSetting(rt::SET_DATEFORMAT, c.dateFormat);
    const QString shown = cas::fieldDisplayText(c.field, c.widest);
    EXPECT_GE(cas::fieldDisplayChars(c.field), shown.size()) << shown.toStdString();
  }
}

TEST_F(BrowseFieldText, EditedTextsReadBackAsTheFieldKind) {
  using K = tbl::FieldKind;
  rt::Value v;
  ASSERT_TRUE(cas::fieldValueFromText(field(K::Character, 5), QString::fromUtf8("Preço"), &v));
  EXPECT_EQ(v.asText(), "Pre\xE7o");
  // Surrounding spaces are accepted; trailing letters, as in "12x", are not.
  ASSERT_TRUE(cas::fieldValueFromText(field(K::Numeric, 8, 2), " 12.25 ", &v));
  EXPECT_EQ(v.asNumber(), 12.25);
  EXPECT_FALSE(cas::fieldValueFromText(field(K::Numeric, 8, 2), "12x", &v));
  ASSERT_TRUE(cas::fieldValueFromText(field(K::Logical, 1), ".y.", &v));
  EXPECT_TRUE(v.asLogical());
  EXPECT_FALSE(cas::fieldValueFromText(field(K::Logical, 1), "maybe", &v));

  rt::changeSetting(rt::SET_DATEFORMAT, "dd/mm/yy");
  // With epoch 1960, a two-digit year below 60 falls in the 2000s (59 reads as 2059) and 60 or
  // above in the 1900s (60 reads as 1960).
  rt::changeSetting(rt::SET_EPOCH, 1960);
  ASSERT_TRUE(cas::fieldValueFromText(field(K::Date, 8), "05/11/59", &v));
  EXPECT_EQ(v.asDate(), rt::makeDate(2059, 11, 5));
  ASSERT_TRUE(cas::fieldValueFromText(field(K::Date, 8), "05/11/60", &v));
  EXPECT_EQ(v.asDate(), rt::makeDate(1960, 11, 5));
  // February has no 31st, so the text is rejected.
  EXPECT_FALSE(cas::fieldValueFromText(field(K::Date, 8), "31/02/2020", &v));
  // Blank text succeeds and gives the empty date.
  ASSERT_TRUE(cas::fieldValueFromText(field(K::Date, 8), "  ", &v));
  EXPECT_EQ(v.asDate(), rt::Date{});
  rt::changeSetting(rt::SET_DATEFORMAT, "mm/dd/yyyy");
  ASSERT_TRUE(cas::fieldValueFromText(field(K::Date, 8), "02/29/2024", &v));
  EXPECT_EQ(v.asDate(), rt::makeDate(2024, 2, 29));

  // Memo and AutoInc fields cannot be edited in the grid; Character fields can.
  EXPECT_FALSE(cas::fieldIsEditable(field(K::Memo, 10)));
  EXPECT_FALSE(cas::fieldIsEditable(field(K::AutoInc, 4)));
  EXPECT_TRUE(cas::fieldIsEditable(field(K::Character, 10)));
}

}  // namespace
