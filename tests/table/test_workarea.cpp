/*
 * Tests the work-area behaviour every driver inherits: finding a field by name, field counts and
 * names, the error routine that stamps the driver's name, and the field reader that lets a
 * variable name resolve to a field of the current area.
 */
#include "runtime/memvars.h"
#include "table/table_fixture.h"

namespace {

using WorkAreaBase = TableTest;

TEST_F(WorkAreaBase, FieldOrdinalComparesUpperCaseNames) {
  createAndUse("T");
  tbl::WorkArea* area = tbl::currentArea();
  EXPECT_EQ(area->fieldOrdinal("CODIGO"), 1);
  EXPECT_EQ(area->fieldOrdinal("descricao"), 2);
  // Outer blanks are cut and case is folded, so "Descricao  " finds field 2. A prefix such as DESC
  // finds nothing.
  EXPECT_EQ(area->fieldOrdinal("Descricao  "), 2);
  EXPECT_EQ(area->fieldOrdinal("DESC"), 0);
  EXPECT_EQ(area->fieldOrdinal(""), 0);
  std::uint16_t count = 0;
  ASSERT_TRUE(area->fieldCount(&count));
  EXPECT_EQ(count, 2);
  std::string name;
  EXPECT_TRUE(area->fieldName(2, &name));
  EXPECT_EQ(name, "DESCRICAO");
  // Field ordinals run from 1 to the field count, so 0 and 3 both answer false.
  EXPECT_FALSE(area->fieldName(0, &name));
  EXPECT_FALSE(area->fieldName(3, &name));
}

// Names a driver keeps as the file has them, in any case.
class StoredNamesArea : public fake::Area {
 public:
  // Builds an area straight from stored names, without any open, so lookups see the names exactly
  // as stored.
  StoredNamesArea(tbl::Driver* driver, const std::vector<std::string>& names)
      : fake::Area(driver) {
    for (const std::string& name : names) fields_.push_back(tbl::Field{name});
  }
};

TEST_F(WorkAreaBase, FieldOrdinalFoldsOnlyAsciiLettersAndCutsOuterBlanks) {
  const StoredNamesArea area(tbl::findDriver("FAKE"),
                             {"codigo", "Desc_1", "@AT", "[BR", "\xc3\xa7" "A", "CODIGO2"});
  // Only the letters a to z fold. Backtick and brace don't match @ and [, other bytes must match
  // exactly, and an inner blank or tab stops a match.
  const std::pair<const char*, int> cases[] = {
      {"CODIGO", 1},     {"Codigo", 1},     {"  codigo ", 1}, {"CODIG", 0},
      {"CODIGOX", 0},    {"COD IGO", 0},    {"CODIGO\t", 0},  {"DESC_1", 2},
      {"`AT", 0},        {"@at", 3},        {"{br", 0},       {"[br", 4},
      {"\xc3\xa7" "a", 5}, {"\xc3\x87" "A", 0}, {"codigo2", 6},  {"   ", 0},
  };
  for (const auto& [name, ordinal] : cases) {
    SCOPED_TRACE(name);
    EXPECT_EQ(area.fieldOrdinal(name), ordinal);
  }
}

TEST_F(WorkAreaBase, RaiseErrorNamesTheDriverAndSkipsTheHandlerWhenARequestIsPending) {
  createAndUse("T");
  tbl::WorkArea* area = tbl::currentArea();
  rt::ErrorRecord e = rt::newError(rt::EG_WRITE, 1011, "", "", rt::EF_CANDEFAULT);
  e.severity = rt::ES_WARNING;
  // The warning severity comes back as error with FAKE as subsystem, and Default is the fixture
  // handler's answer.
  EXPECT_EQ(area->raiseError(e), rt::Answer::Default);
  ASSERT_EQ(raised.size(), 1u);
  EXPECT_EQ(raised[0].subsystem, "FAKE");
  EXPECT_EQ(raised[0].severity, rt::ES_ERROR);

  rt::requestBreak();
  rt::ErrorRecord again = rt::newError(rt::EG_WRITE, 1011, "", "", rt::EF_CANDEFAULT);
  // With a break request pending, raiseError answers Break without calling the handler, so raised
  // stays at one.
  EXPECT_EQ(area->raiseError(again), rt::Answer::Break);
  EXPECT_EQ(raised.size(), 1u);
}

TEST_F(WorkAreaBase, FieldReaderFindsAFieldOfTheCurrentAreaBeforeAVariable) {
  tbl::installTableLayer();
  createAndUse("T");
  ASSERT_EQ(tbl::DBAPPEND({}), rt::Value(true));
  tbl::FIELDPUT({1, "007"});
  rt::VariableScope scope;
  rt::assignVariable("CODIGO", rt::Value(1));
  rt::assignVariable("N", rt::Value(2));
  // installTableLayer set up the field reader. A field of the current area wins over a variable of
  // the same name, matched without regard to case.
  EXPECT_EQ(rt::readVariable("codigo"), rt::Value("007"));
  EXPECT_EQ(rt::readVariable("N"), rt::Value(2));
  tbl::selectArea(2);  // no table: the variable
  EXPECT_EQ(rt::readVariable("CODIGO"), rt::Value(1));
  // Removes the reader, so later tests read variables only.
  rt::setFieldReader(nullptr);
}

}  // namespace
