#include "runtime/memvars.h"
#include "table/table_fixture.h"

namespace {

using WorkAreaBase = TableTest;

TEST_F(WorkAreaBase, FieldOrdinalComparesUpperCaseNames) {
  createAndUse("T");
  tbl::WorkArea* area = tbl::currentArea();
  EXPECT_EQ(area->fieldOrdinal("CODIGO"), 1);
  EXPECT_EQ(area->fieldOrdinal("descricao"), 2);
  EXPECT_EQ(area->fieldOrdinal("Descricao  "), 2);
  EXPECT_EQ(area->fieldOrdinal("DESC"), 0);
  EXPECT_EQ(area->fieldOrdinal(""), 0);
  std::uint16_t count = 0;
  ASSERT_TRUE(area->fieldCount(&count));
  EXPECT_EQ(count, 2);
  std::string name;
  EXPECT_TRUE(area->fieldName(2, &name));
  EXPECT_EQ(name, "DESCRICAO");
  EXPECT_FALSE(area->fieldName(0, &name));
  EXPECT_FALSE(area->fieldName(3, &name));
}

TEST_F(WorkAreaBase, RaiseErrorNamesTheDriverAndSkipsTheHandlerWhenARequestIsPending) {
  createAndUse("T");
  tbl::WorkArea* area = tbl::currentArea();
  rt::ErrorRecord e = rt::newError(rt::EG_WRITE, 1011, "", "", rt::EF_CANDEFAULT);
  e.severity = rt::ES_WARNING;
  EXPECT_EQ(area->raiseError(e), rt::Answer::Default);
  ASSERT_EQ(raised.size(), 1u);
  EXPECT_EQ(raised[0].subsystem, "FAKE");
  EXPECT_EQ(raised[0].severity, rt::ES_ERROR);

  rt::requestBreak();
  rt::ErrorRecord again = rt::newError(rt::EG_WRITE, 1011, "", "", rt::EF_CANDEFAULT);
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
  EXPECT_EQ(rt::readVariable("codigo"), rt::Value("007"));
  EXPECT_EQ(rt::readVariable("N"), rt::Value(2));
  tbl::selectArea(2);  // no table: the variable
  EXPECT_EQ(rt::readVariable("CODIGO"), rt::Value(1));
  rt::setFieldReader(nullptr);
}

}  // namespace
