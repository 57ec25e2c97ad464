// The module name table of ZERN, its registration and its static
// initialiser.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "runtime/symbols.h"
#include "zern/zern.h"

namespace {

// One expected name-table entry: the exact name string, the scope bits compared exactly, and
// whether the entry should carry a routine pointer.
struct Expected {
  const char* name;
  std::uint16_t scope;
  // Only null versus non-null routine is checked here, so the loop does not pin which function an
  // entry points to; MAIN and the static initialiser are checked by address below.
  bool bound;
};

// The layout, entry by entry.
constexpr Expected kLayout[] = {
    {"DIVERTCONSTRUCTORCALL", 0x0801, false},
    {"GETPROCADD", 0x0001, true},
    {"TACTIVEX", 0x0001, true},
    {"ERRORSYS", 0x0001, true},
    {"MAIN", 0x0205, true},
    {"SET", 0x0001, true},
    {"__SETCENTURY", 0x0001, true},
    {"SETHANDLECOUNT", 0x0001, true},
    {"DBFCDX", 0x0001, true},
    {"DBFFPT", 0x0001, true},
    {"DESCEND", 0x0001, true},
    {"ADS", 0x0001, true},
    {"ADSKEYNO", 0x0001, true},
    {"ADSKEYCOUNT", 0x0001, true},
    {"ADSGETRELKEYPOS", 0x0001, true},
    {"ADSSETRELKEYPOS", 0x0001, true},
    {"RDDREGISTER", 0x0001, true},
    {"ADSSETFILETYPE", 0x0001, true},
    {"ADSLOCKING", 0x0001, true},
    {"ADSSETSERVERTYPE", 0x0001, true},
    {"RDDSETDEFAULT", 0x0001, true},
    {"FILE", 0x0001, true},
    {"DBCREATE", 0x0001, true},
    {"DBUSEAREA", 0x0001, true},
    {"N", 0x0001, false},
    {"TESTE1", 0x0001, false},
    {"DBAPPEND", 0x0001, true},
    {"STRZERO", 0x0001, true},
    {"CODIGO", 0x0001, false},
    {"REPLICATE", 0x0001, true},
    {"DESCRICAO", 0x0001, false},
    {"MSGINFO", 0x0001, true},
    {"DBGOTOP", 0x0001, true},
    {"BROWSE", 0x0001, true},
    {"DBCLOSEAREA", 0x0001, true},
    {"TRUENAME", 0x0001, true},
    {"TESTE2", 0x0001, false},
    {"(_INITSTATICS00001)", 0x001A, true},
};

TEST(ZernNameTable, HasThe38EntriesInOrder) {
  // Checking the expected layout's own length makes adding or dropping a row fail at compile time
  // instead of silently shortening the loop.
  static_assert(std::size(kLayout) == 38);
  ASSERT_EQ(zern::kEntryCount, 38);
  const rt::Symbol* table = zern::nameTable();
  for (std::size_t i = 0; i < std::size(kLayout); ++i) {
    // Each failure is tagged with its index, so a scope mismatch at the MAIN row reports "entry
    // 4".
    SCOPED_TRACE("entry " + std::to_string(i));
    EXPECT_STREQ(table[i].name, kLayout[i].name);
    EXPECT_EQ(table[i].scope, kLayout[i].scope);
    EXPECT_EQ(table[i].routine != nullptr, kLayout[i].bound);
  }
  // These use the enum constants rather than literal positions, so they also confirm that E_MAIN
  // and E_INITSTATICS select the MAIN and "(_INITSTATICS00001)" rows.
  EXPECT_EQ(table[zern::E_MAIN].routine, &zern::MAIN);
  EXPECT_EQ(table[zern::E_INITSTATICS].routine, &zern::initStatics);
}

class ZernRegistration : public ::testing::Test {
 protected:
  // Resetting the global symbol state before registering gives each test a fresh registration, so
  // ZERN is the first module rather than following an earlier test's copy.
  void SetUp() override {
    rt::resetSymbolsForTests();
    zern::registerModule();
  }
  // Resetting again keeps this registration from reaching tests in other files.
  void TearDown() override { rt::resetSymbolsForTests(); }
};

TEST_F(ZernRegistration, KeepsTheRecordAndMakesMainTheStartRoutine) {
  rt::Module* m = zern::module();
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->name, "ZERN");
  EXPECT_EQ(m->count, 38);
  EXPECT_EQ(m->version, 10);
  EXPECT_EQ(m->extra, 0);
  EXPECT_EQ(m->table, zern::nameTable());
  ASSERT_FALSE(rt::modules().empty());
  EXPECT_EQ(rt::modules().front(), m);
  // The start routine is compared with the table slot's address, not the function's, so it must
  // point into the module's own table.
  EXPECT_EQ(rt::startRoutine(), &m->table[zern::E_MAIN]);
  EXPECT_EQ(rt::startModule(), m);
  EXPECT_EQ(m->staticInit, &m->table[zern::E_INITSTATICS]);
}

TEST_F(ZernRegistration, BindsPublicNamesAndLeavesTheDeferredOneUnbound) {
  rt::DynSymbol* main = rt::findSymbol("MAIN");
  ASSERT_NE(main, nullptr);
  EXPECT_EQ(main->routine, &zern::MAIN);
  EXPECT_EQ(main->module, "ZERN");
  rt::DynSymbol* set = rt::findSymbol("SET");
  ASSERT_NE(set, nullptr);
  EXPECT_NE(set->routine, nullptr);

  // After deferred symbols are settled, the DIVERTCONSTRUCTORCALL slot must still have no routine,
  // matching its unbound row.
  rt::settleDeferredSymbols();
  EXPECT_EQ(zern::module()->table[zern::E_DIVERTCONSTRUCTORCALL].routine, nullptr);
}

TEST_F(ZernRegistration, StaticInitialiserSetsTheOneStaticToAnEmptyList) {
  rt::Module* m = zern::module();
  // Three earlier values are put in first, so the size check below shows that the initialiser
  // resizes the statics to one rather than only overwriting element 0.
  m->statics.assign(3, rt::Value(7));  // whatever was there before
  rt::runStaticInitialisers();
  ASSERT_EQ(m->statics.size(), 1u);
  ASSERT_TRUE(m->statics[0].isList());
  EXPECT_TRUE(m->statics[0].asList().empty());
  EXPECT_TRUE(m->staticsDone);
}

}  // namespace
