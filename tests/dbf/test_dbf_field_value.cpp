// Numeric field bytes: right-aligned with the field's decimals, read back
// whatever the locale, non-finite and too-wide numbers refused.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "dbf/dbf_field_value.h"

namespace dbf {
namespace {

tbl::Field numericField(std::uint16_t width, std::uint16_t decimals) {
  tbl::Field f;
  f.name = "AMOUNT";
  f.typeLetter = 'N';
  f.kind = tbl::FieldKind::Numeric;
  f.width = width;
  f.decimals = decimals;
  return f;
}

struct StoreCase {
  const char* name;
  double value;
  std::uint16_t width, decimals;
  const char* bytes;  // nullptr: refused as too wide
};

class NumericStore : public ::testing::TestWithParam<StoreCase> {};

TEST_P(NumericStore, WritesRightAlignedBytesOrRefuses) {
  const StoreCase& c = GetParam();
  const tbl::Field f = numericField(c.width, c.decimals);
  // The buffer starts as all '#', so a refused store can be shown to have left every byte as it
  // was.
  std::string bytes(c.width, '#');
  StoreResult r = storeFieldValue(f, rt::Value(c.value), bytes.data());
  if (c.bytes == nullptr) {
    EXPECT_EQ(r, StoreResult::TooWide);
    EXPECT_EQ(bytes, std::string(c.width, '#'));  // nothing changed
    return;
  }
  ASSERT_EQ(r, StoreResult::Stored);
  EXPECT_EQ(bytes, c.bytes);
  // The value read back must equal the input rounded to the field's decimals. For example, 1.5 at
  // 2 decimals gives round(150) / 100 = 1.5, matching the stored "  1.50".
  EXPECT_DOUBLE_EQ(readFieldValue(f, bytes.data()).asNumber(), std::round(c.value * std::pow(10, c.decimals)) / std::pow(10, c.decimals));
}

// DecimalsMakeItTooWide: 123.4 at 2 decimals needs "123.40", six characters, in a width of 5. The
// name lambda turns each case's name into its test name.
INSTANTIATE_TEST_SUITE_P(
    Cases, NumericStore,
    ::testing::Values(StoreCase{"FitsWithDecimals", 1.5, 6, 2, "  1.50"},
                      StoreCase{"NegativeIsRounded", -12.345, 8, 2, "  -12.35"},
                      StoreCase{"ShortIsRightAligned", 42, 3, 0, " 42"},
                      StoreCase{"FillsTheWidth", 999, 3, 0, "999"},
                      StoreCase{"OneDigitTooMany", 1000, 3, 0, nullptr},
                      StoreCase{"DecimalsMakeItTooWide", 123.4, 5, 2, nullptr},
                      StoreCase{"Infinity", std::numeric_limits<double>::infinity(),
                                10, 2, nullptr},
                      StoreCase{"NotANumber", std::numeric_limits<double>::quiet_NaN(),
                                10, 2, nullptr},
                      StoreCase{"HugeValue", 1e300, 20, 2, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

// Blanks and an all-asterisk field both read as 0, and a leading '+' or '-' is taken as a sign.
// "1,50  " reads as 1, so a comma ends the number instead of acting as a decimal point.
TEST(NumericRead, BlanksSignsAndGarbage) {
  const tbl::Field f = numericField(6, 2);
  const struct {
    const char* bytes;
    double value;
  } cases[] = {{"      ", 0}, {"  1.50", 1.5}, {" -2.25", -2.25}, {"+12.50", 12.5},
               {"******", 0}, {"1,50  ", 1}};
  for (const auto& c : cases) {
    EXPECT_DOUBLE_EQ(readFieldValue(f, c.bytes).asNumber(), c.value) << c.bytes;
  }
}

}  // namespace
}  // namespace dbf
