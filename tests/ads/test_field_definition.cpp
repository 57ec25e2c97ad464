// Structure rows -> engine field descriptors -> the create's field list text,
// and the engine field types that field discovery maps back.
#include <gtest/gtest.h>

#include "ads/field_definition.h"
#include "ads/field_types.h"

namespace {

using tbl::FieldKind;
using tbl::FieldRow;

// name becomes the test's name; kind, width and decimals are only compared when ok is true.
struct DefineCase {
  const char* name;
  FieldRow row;
  std::uint16_t tableType;
  bool ok;
  FieldKind kind;
  std::uint16_t width;
  std::uint16_t decimals;
};

class DefineField : public ::testing::TestWithParam<DefineCase> {};

// defineField gives no value for a refused row, and the row's name and type are printed on a
// mismatch.
TEST_P(DefineField, StoresKindWidthAndDecimals) {
  const DefineCase& c = GetParam();
  const std::optional<tbl::Field> f = ads::defineField(c.row, c.tableType);
  ASSERT_EQ(f.has_value(), c.ok) << c.row.name << " " << c.row.type;
  if (!c.ok) return;
  EXPECT_EQ(f->kind, c.kind);
  EXPECT_EQ(f->width, c.width);
  EXPECT_EQ(f->decimals, c.decimals);
}

// Table type 3 gives dates width 4 and memos width 9, where type 2 gives 8 and 10. The old-style
// width of row BIG works out as 10 + 256 * 2 = 522. Logical is forced to width 1 and decimals 0,
// and a numeric of width 33 is refused.
INSTANTIATE_TEST_SUITE_P(
    Rows, DefineField,
    ::testing::Values(
        DefineCase{"Character", {"CODIGO", "C", 3, 0}, 2, true, FieldKind::Character, 3, 0},
        DefineCase{"LowerCaseNameAndWordType", {"descricao", "char", 30, 0},
                   2, true, FieldKind::Character, 30, 0},
        // Width above 255 given the old way: width + 256 * decimals.
        DefineCase{"CharacterWidthAbove255", {"BIG", "C", 10, 2},
                   2, true, FieldKind::Character, 522, 0},
        DefineCase{"NegativeDecimalsCountAsNone", {"NEG", "C", 5, -3},
                   2, true, FieldKind::Character, 5, 0},
        DefineCase{"LogicalIsOneWide", {"FLAG", "Logical", 7, 3},
                   2, true, FieldKind::Logical, 1, 0},
        DefineCase{"DateIsEightWide", {"DAY", "D", 0, 0}, 2, true, FieldKind::Date, 8, 0},
        DefineCase{"DateOfWidthFour", {"DAY", "date", 4, 0}, 2, true, FieldKind::Date, 4, 0},
        DefineCase{"DateInAdtIsFourWide", {"DAY", "D", 8, 0}, 3, true, FieldKind::Date, 4, 0},
        DefineCase{"Numeric", {"PRICE", "N", 10, 2}, 2, true, FieldKind::Numeric, 10, 2},
        DefineCase{"FloatIsNumeric", {"RATE", "Float", 32, 4}, 2, true, FieldKind::Numeric, 32, 4},
        DefineCase{"NumericTooWide", {"WIDE", "N", 33, 0}, 2, false, FieldKind::Numeric, 0, 0},
        DefineCase{"MemoIsTenWide", {"NOTE", "M", 0, 0}, 2, true, FieldKind::Memo, 10, 0},
        DefineCase{"MemoInAdtIsNineWide", {"NOTE", "memo", 0, 0}, 3, true, FieldKind::Memo, 9, 0},
        DefineCase{"EmptyName", {"", "C", 3, 0}, 2, false, FieldKind::Character, 0, 0},
        DefineCase{"BlankName", {"   ", "C", 3, 0}, 2, false, FieldKind::Character, 0, 0},
        DefineCase{"UnknownType", {"X", "Q", 3, 0}, 2, false, FieldKind::Character, 0, 0},
        DefineCase{"TypeWithExtraLetters", {"X", "CX", 3, 0}, 2, false, FieldKind::Character, 0, 0},
        DefineCase{"EmptyType", {"X", "", 3, 0}, 2, false, FieldKind::Character, 0, 0},
        // A name that would split the list text into other fields.
        DefineCase{"NameWithListSeparators", {"A;B,C", "C", 3, 0},
                   2, false, FieldKind::Character, 0, 0},
        DefineCase{"WidthAboveTheLimit", {"HUGE", "C", 65535, 1},
                   2, false, FieldKind::Character, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Surrounding spaces and tabs are trimmed, ASCII letters are uppercased, and the result is cut to
// 63 characters: 70 a's give 63 A's.
TEST(FieldName, IsNormalisedAsTheAreaKeepsIt) {
  EXPECT_EQ(ads::normaliseFieldName("  \tcodigo  "), "CODIGO");
  EXPECT_EQ(ads::normaliseFieldName("Mixed_9"), "MIXED_9");
  EXPECT_EQ(ads::normaliseFieldName(std::string(70, 'a')), std::string(63, 'A'));
  EXPECT_EQ(ads::normaliseFieldName("\xe7\xe3o"), "\xe7\xe3O");  // only ASCII letters change
}

// Dereferences each result, so only rows that defineField accepts may be passed.
std::vector<tbl::Field> define(const std::vector<FieldRow>& rows, std::uint16_t tableType = 2) {
  std::vector<tbl::Field> fields;
  for (const FieldRow& r : rows) fields.push_back(*ads::defineField(r, tableType));
  return fields;
}

TEST(FieldList, TestStructureGivesTheExactText) {
  const auto list = ads::buildFieldList(define({{"CODIGO", "C", 3, 0}, {"DESCRICAO", "C", 30, 0}}), 10);
  ASSERT_TRUE(list);
  EXPECT_EQ(*list, "CODIGO,C,3,0;DESCRICAO,C,30,0;");
}

// At limit 10, DESCRIPTION_LONG is listed as DESCRIPTIO. L, D and M pieces carry no width or
// decimals, and a width-4 date is listed as ShortD. At limit 128 the full name appears.
TEST(FieldList, CutsNamesToTheLimitAndListsShortKindsWithoutWidth) {
  const auto fields = define({{"DESCRIPTION_LONG", "C", 10, 2},
                              {"ACTIVE", "L", 1, 0},
                              {"BORN", "D", 8, 0},
                              {"SHORTDAY", "D", 4, 0},
                              {"PRICE", "N", 12, 3},
                              {"NOTES", "M", 10, 0}});
  EXPECT_EQ(*ads::buildFieldList(fields, 10),
            "DESCRIPTIO,C,522,0;ACTIVE,L;BORN,D;SHORTDAY,ShortD;PRICE,N,12,3;NOTES,M;");
  EXPECT_EQ(fields[0].name, "DESCRIPTION_LONG");  // the area keeps the whole name
  EXPECT_EQ(ads::buildFieldList(fields, 128)->substr(0, 23), "DESCRIPTION_LONG,C,522,");
}

// A kind with no engine type name fails the whole list, not just its own piece.
TEST(FieldList, FailsForAKindWithoutEngineName) {
  auto fields = define({{"A", "C", 3, 0}});
  fields[0].kind = FieldKind::Other;
  EXPECT_FALSE(ads::buildFieldList(fields, 10));
}

TEST(FieldList, FailsWhenAPieceOutgrowsTheBuffer) {
  // One field gets limit + 20 + 1 = 31 bytes: a 10-letter name with a
  // five-digit width fits (21 bytes and the zero), a 31-byte piece does not.
  tbl::Field f;
  f.name = "ABCDEFGHIJ";
  f.kind = FieldKind::Character;
  f.width = 65535;
  EXPECT_EQ(*ads::buildFieldList({f}, 10), "ABCDEFGHIJ,C,65535,0;");
  // ModTime, seven letters against C's one, lengthens the piece without changing the name or
  // width.
  f.kind = FieldKind::ModTime;
  f.decimals = 6553;
  EXPECT_EQ(ads::buildFieldList({f}, 10)->size(), 30u);  // "ABCDEFGHIJ,ModTime,65535,6553;"
  f.decimals = 65535;
  EXPECT_FALSE(ads::buildFieldList({f}, 10));  // "ABCDEFGHIJ,ModTime,65535,65535;"
}

TEST(FieldList, BufferNeverPassesItsCap) {
  // 4000 fields at limit 10 would ask 124001 bytes; the cap of 65135 leaves
  // room for about 4342 pieces of 15 bytes, so 4000 short ones fit ...
  std::vector<tbl::Field> fields(4000);
  for (auto& f : fields) {
    f.name = "F";
    f.kind = FieldKind::Character;
    f.width = 1000;
  }
  const auto list = ads::buildFieldList(fields, 10);
  ASSERT_TRUE(list);
  // Each piece is "F,C,1000,0;", 11 bytes.
  EXPECT_EQ(list->size(), 4000u * 11);  // "F,C,1000,0;"
  // ... while 6000 of them (66000 bytes) do not.
  fields.resize(6000, fields[0]);
  EXPECT_FALSE(ads::buildFieldList(fields, 10));
}

// The result is the widest field, but never less than 24, even for an empty list.
TEST(LongestWidth, IsAtLeast24) {
  EXPECT_EQ(ads::longestFieldWidth(define({{"A", "C", 3, 0}, {"B", "C", 30, 0}})), 30);
  EXPECT_EQ(ads::longestFieldWidth(define({{"A", "C", 3, 0}})), 24);
  EXPECT_EQ(ads::longestFieldWidth({}), 24);
}

struct NameCase {
  FieldKind kind;
  std::uint16_t extType;
  std::uint16_t width;
  bool binary;
  const char* name;
};

// The binary flag or extended type 16 turns a character field into Raw. Extended type 9 or width 4
// makes a date ShortD, and an integer is ShortI at width 2 and Int at width 4. Extended type 24
// makes VarLength VarB, and extended type 8 makes Memo VarC.
TEST(EngineTypeName, FollowsKindExtendedTypeWidthAndBinaryFlag) {
  const NameCase cases[] = {
      {FieldKind::Character, 0, 10, false, "C"},   {FieldKind::Character, 0, 10, true, "Raw"},
      {FieldKind::Character, 16, 10, false, "Raw"}, {FieldKind::Logical, 0, 1, false, "L"},
      {FieldKind::Date, 0, 8, false, "D"},          {FieldKind::Date, 9, 8, false, "ShortD"},
      {FieldKind::Date, 0, 4, false, "ShortD"},     {FieldKind::Numeric, 0, 10, false, "N"},
      {FieldKind::Integer, 0, 2, false, "ShortI"},  {FieldKind::Integer, 0, 4, false, "Int"},
      {FieldKind::Double, 0, 8, false, "Double"},   {FieldKind::TimeStamp, 0, 8, false, "TimeSt"},
      {FieldKind::ModTime, 0, 8, false, "ModTime"}, {FieldKind::RowVersion, 0, 8, false, "RowVer"},
      {FieldKind::AutoInc, 0, 4, false, "Auto"},    {FieldKind::Currency, 0, 8, false, "money"},
      {FieldKind::CurrencyDouble, 0, 8, false, "CurD"}, {FieldKind::VarLength, 0, 10, false, "VarC"},
      {FieldKind::VarLength, 24, 10, false, "VarB"}, {FieldKind::Memo, 0, 10, false, "M"},
      {FieldKind::Memo, 8, 10, false, "VarC"},      {FieldKind::Image, 0, 10, false, "Image"},
      {FieldKind::Binary, 0, 10, false, "Binary"},  {FieldKind::Time, 0, 4, false, "Time"},
  };
  for (const NameCase& c : cases) {
    tbl::Field f;
    f.kind = c.kind;
    f.extType = c.extType;
    f.width = c.width;
    f.binary = c.binary;
    // value_or lets a missing name fail as a plain string mismatch instead of stopping the loop.
    EXPECT_EQ(ads::engineTypeName(f).value_or("<none>"), c.name) << static_cast<int>(c.kind);
  }
  tbl::Field other;
  other.kind = FieldKind::Other;
  // Other has no engine name at all.
  EXPECT_FALSE(ads::engineTypeName(other));
}

// Unlike a plain memo ("NOTES,M;"), a memo with extended type 8 is listed with its width and
// decimals.
TEST(EngineTypeName, MemoOfExtendedType8IsListedWithWidth) {
  tbl::Field f;
  f.name = "TXT";
  f.kind = FieldKind::Memo;
  f.extType = 8;
  f.width = 20;
  EXPECT_EQ(*ads::buildFieldList({f}, 10), "TXT,VarC,20,0;");
}

struct DiscoverCase {
  std::uint16_t engineType;
  FieldKind kind;
  std::uint16_t extType;
  bool binary;
  // Whether the discovered field must also ask the engine for its decimals.
  bool decimals;
};

// Types 1 to 5 keep extended type 0, and from 6 up the extended type equals the engine type, even
// for Other (19 and 25). Only 6, 7 and 16 are binary, and only 2, 10, 17 and 18 ask for decimals.
TEST(DiscoveredType, FollowsTheEngineTypeTable) {
  const DiscoverCase cases[] = {
      {1, FieldKind::Logical, 0, false, false},   {2, FieldKind::Numeric, 0, false, true},
      {3, FieldKind::Date, 0, false, false},      {4, FieldKind::Character, 0, false, false},
      {5, FieldKind::Memo, 0, false, false},      {6, FieldKind::Binary, 6, true, false},
      {7, FieldKind::Image, 7, true, false},      {8, FieldKind::Memo, 8, false, false},
      {9, FieldKind::Date, 9, false, false},      {10, FieldKind::Double, 10, false, true},
      {11, FieldKind::Integer, 11, false, false}, {12, FieldKind::Integer, 12, false, false},
      {13, FieldKind::Time, 13, false, false},    {14, FieldKind::TimeStamp, 14, false, false},
      {15, FieldKind::AutoInc, 15, false, false}, {16, FieldKind::Character, 16, true, false},
      {17, FieldKind::CurrencyDouble, 17, false, true}, {18, FieldKind::Currency, 18, false, true},
      {20, FieldKind::Character, 20, false, false}, {21, FieldKind::RowVersion, 21, false, false},
      {22, FieldKind::ModTime, 22, false, false},   {23, FieldKind::VarLength, 23, false, false},
      {24, FieldKind::VarLength, 24, false, false}, {0, FieldKind::Other, 0, false, false},
      {19, FieldKind::Other, 19, false, false},     {25, FieldKind::Other, 25, false, false},
  };
  for (const DiscoverCase& c : cases) {
    const ads::DiscoveredType d = ads::discoveredType(c.engineType);
    EXPECT_EQ(d.kind, c.kind) << c.engineType;
    EXPECT_EQ(d.extType, c.extType) << c.engineType;
    EXPECT_EQ(d.binary, c.binary) << c.engineType;
    EXPECT_EQ(d.asksDecimals, c.decimals) << c.engineType;
  }
}

}  // namespace
