// Registration of the local driver family by its start hooks.
#include "test_support.h"

namespace dbftest {
namespace {

class DbfStart : public DbfTest {};

TEST_F(DbfStart, AtInitCallbacksRegisterTheFamilyInItsOrder) {
  // The fixture ran the hooks as the start-up table does: DBFFPT, DBF,
  // DBFNTX, DBFCDX queued, so DBFCDX's callback runs first.
  std::vector<std::string> names;
  for (tbl::Driver* d : tbl::registeredDrivers()) names.push_back(d->name());
  EXPECT_EQ(names, (std::vector<std::string>{"DBF", "DBFFPT", "DBFCDX", "DBFNTX", "DBFBLOB"}));
  for (tbl::Driver* d : tbl::registeredDrivers()) {
    EXPECT_EQ(d->tableExtension(), ".dbf");
    auto area = d->newArea();
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->subsystemName(), d->name());
  }
}

TEST_F(DbfStart, EachDriverServesTheSameTable) {
  ASSERT_TRUE(createTeste1());
  for (const char* driver : {"DBF", "DBFFPT", "DBFNTX", "DBFBLOB", "DBFCDX"}) {
    ASSERT_TRUE(tbl::DBUSEAREA({true, driver, "TESTE1", rt::Value(), false, false}).asLogical())
        << driver;
    EXPECT_EQ(teste1()->driverName(), driver);
    appendFilled(1);
    onTeste1(tbl::DBCLOSEAREA);
  }
  Bytes b = teste1Bytes();
  EXPECT_EQ(b.size(), 98u + 5 * 34);
  EXPECT_EQ(u32At(b, 4), 5u);
  EXPECT_TRUE(errors.empty());
}

TEST_F(DbfStart, NamedRoutinesDoNothing) {
  EXPECT_TRUE(dbf::DBFCDX({}).isNil());
  EXPECT_TRUE(dbf::DBFFPT({"x"}).isNil());
}

}  // namespace
}  // namespace dbftest
