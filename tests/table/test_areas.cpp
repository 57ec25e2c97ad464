/*
 * Checks how work areas are numbered and reused through the fixture's helpers. Areas count from 1,
 * and a new table takes the lowest free number. Selecting a number does not need a table in it.
 * Shutdown closes the open tables in area order, then runs each driver's exit in registration
 * order, as the fake driver's journal shows.
 */
#include "table/table_fixture.h"

namespace {

using WorkAreas = TableTest;

TEST_F(WorkAreas, NumberedFromOneWithTheLowestFreeNumberForANewArea) {
  EXPECT_EQ(tbl::currentAreaNumber(), 1);
  EXPECT_EQ(tbl::currentArea(), nullptr);
  EXPECT_EQ(tbl::lowestFreeArea(), 1);
  for (const char* name : {"A", "B", "C"}) createAndUse(name);
  EXPECT_EQ(tbl::openAreaNumbers(), (std::vector<std::uint16_t>{1, 2, 3}));
  EXPECT_EQ(tbl::currentAreaNumber(), 3);
  EXPECT_EQ(tbl::areaAt(2)->number(), 2);
  EXPECT_EQ(tbl::areaAt(2)->alias(), "B");
  EXPECT_EQ(tbl::areaAt(2)->driverName(), "FAKE");

  tbl::closeArea(2);
  EXPECT_EQ(tbl::areaAt(2), nullptr);
  EXPECT_EQ(tbl::areaOfAlias("B"), 0);
  // Closing area 2 leaves a gap below 4, so 2 is now the lowest free number. Once D takes it, the
  // next free number is 4.
  EXPECT_EQ(tbl::lowestFreeArea(), 2);
  createAndUse("D");
  EXPECT_EQ(tbl::areaOfAlias("D"), 2);
  EXPECT_EQ(tbl::lowestFreeArea(), 4);
}

TEST_F(WorkAreas, SelectingAnAreaWithoutATableLeavesItNotInUse) {
  createAndUse("A");
  tbl::selectArea(7);
  EXPECT_EQ(tbl::currentAreaNumber(), 7);
  EXPECT_EQ(tbl::currentArea(), nullptr);
  tbl::selectArea(0);  // the lowest free area
  EXPECT_EQ(tbl::currentAreaNumber(), 2);
  tbl::selectArea(1);
  EXPECT_EQ(tbl::currentArea(), tbl::areaAt(1));
  // Closing keeps the number current, with no table in it.
  tbl::DBCLOSEAREA({});
  EXPECT_EQ(tbl::currentAreaNumber(), 1);
  EXPECT_EQ(tbl::currentArea(), nullptr);
  EXPECT_EQ(fake::journal().back(), "FAKE:close:A");
  tbl::DBCLOSEAREA({});  // nothing to close: no error
  EXPECT_TRUE(raised.empty());
}

TEST_F(WorkAreas, ShutdownClosesEveryTableThenEndsDriversInRegistrationOrder) {
  createAndUse("A");
  ASSERT_EQ(create("B", "OTHER"), rt::Value(true));
  ASSERT_EQ(use("B", {}, true, "OTHER"), rt::Value(true));
  createAndUse("C");
  tbl::selectArea(1);
  fake::journal().clear();
  tbl::shutdownDrivers();
  // The closes follow area numbers 1, 2, 3 whichever driver owns each table. Only then do the
  // exits run, FAKE before OTHER, the order in which they were registered.
  EXPECT_EQ(fake::journal(), (std::vector<std::string>{"FAKE:close:A", "OTHER:close:B",
                                                       "FAKE:close:C", "FAKE:exit",
                                                       "OTHER:exit"}));
  EXPECT_TRUE(tbl::openAreaNumbers().empty());
}

}  // namespace
