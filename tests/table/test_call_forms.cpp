#include "table/table_fixture.h"

namespace {

class CallForms : public TableTest {
 protected:
  // TESTE1 in area 1 with one record, TESTE2 in area 2; area 3 current.
  void SetUp() override {
    TableTest::SetUp();
    createAndUse("TESTE1");
    ASSERT_EQ(tbl::DBAPPEND({}), rt::Value(true));
    createAndUse("TESTE2");
    tbl::selectArea(3);
  }

  std::vector<int> triesSeen() const {
    std::vector<int> tries;
    for (const rt::ErrorRecord& e : raised) tries.push_back(e.tries);
    return tries;
  }
};

TEST_F(CallForms, InAliasRunsTheCallThereAndRestoresTheAreaBefore) {
  std::uint16_t during = 0;
  const rt::Value result = tbl::inAlias("teste2", [&] {
    during = tbl::currentAreaNumber();
    return rt::Value("done");
  });
  EXPECT_EQ(result, rt::Value("done"));
  EXPECT_EQ(during, 2);
  EXPECT_EQ(tbl::currentAreaNumber(), 3);
  EXPECT_TRUE(raised.empty());
}

TEST_F(CallForms, InAliasRestoresTheAreaBeforeAlsoWhenTheCallClosesTheTable) {
  tbl::selectArea(1);
  tbl::inAlias("TESTE2", [] { return tbl::DBCLOSEAREA({}); });
  EXPECT_EQ(tbl::currentAreaNumber(), 1);
  EXPECT_EQ(tbl::areaOfAlias("TESTE2"), 0);
  // Closing its own area: that number stays current afterwards, now empty.
  tbl::inAlias("TESTE1", [] { return tbl::DBCLOSEAREA({}); });
  EXPECT_EQ(tbl::currentAreaNumber(), 1);
  EXPECT_EQ(tbl::currentArea(), nullptr);
}

TEST_F(CallForms, InAliasLeavesTheAliasAreaCurrentWhenTheRunEndsDuringTheCall) {
  tbl::inAlias("TESTE2", [] {
    rt::requestQuit();
    return rt::Value();
  });
  EXPECT_EQ(tbl::currentAreaNumber(), 2);
  rt::clearRequests();
}

TEST_F(CallForms, MissingAliasRaises1002UntilTheHandlerStopsRetrying) {
  int calls = 0;
  replies = {Reply::Retry, Reply::Retry, Reply::Quit};
  const rt::Value result = tbl::inAlias("NOPE", [&] {
    ++calls;
    return rt::Value(1);
  });
  EXPECT_TRUE(result.isNil());
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(tbl::currentAreaNumber(), 3);
  ASSERT_EQ(raised.size(), 3u);
  expectError(raised[0], "BASE", rt::EG_NOALIAS, 1002, "NOPE", rt::EF_CANRETRY);
  EXPECT_EQ(triesSeen(), (std::vector<int>{0, 1, 2}));
}

TEST_F(CallForms, RetryLooksForTheAliasAgain) {
  replies = {Reply::Retry, Reply::Retry};
  onRaise = [](rt::ErrorRecord& e) {
    if (e.tries == 1) {  // the second time, the table appears in area 4
      tbl::selectArea(4);
      TableTest::use("TESTE1", "LATE", false);
    }
  };
  std::uint16_t during = 0;
  tbl::selectArea(3);
  tbl::inAlias("LATE", [&] {
    during = tbl::currentAreaNumber();
    return rt::Value();
  });
  EXPECT_EQ(raised.size(), 2u);
  EXPECT_EQ(during, 4);
  EXPECT_EQ(tbl::currentAreaNumber(), 4);  // the area current before the call
}

TEST_F(CallForms, FieldStoreAndReadLeaveTheCurrentAreaAlone) {
  tbl::fieldStore("teste1", "codigo", rt::Value("001"));
  EXPECT_EQ(tbl::currentAreaNumber(), 3);
  EXPECT_EQ(tbl::fieldRead("TESTE1", "CODIGO"), rt::Value("001"));
  EXPECT_EQ(tbl::currentAreaNumber(), 3);
  tbl::selectArea(1);
  EXPECT_EQ(tbl::FIELDGET({1}), rt::Value("001"));
  EXPECT_TRUE(raised.empty());
}

TEST_F(CallForms, MissingFieldRaises1003WithRetryCounting) {
  replies = {Reply::Retry, Reply::Quit};
  tbl::fieldStore("TESTE1", "NOFIELD", rt::Value("x"));
  ASSERT_EQ(raised.size(), 2u);
  expectError(raised[0], "BASE", rt::EG_NOVAR, 1003, "NOFIELD", rt::EF_CANRETRY);
  EXPECT_EQ(triesSeen(), (std::vector<int>{0, 1}));
  EXPECT_EQ(tbl::currentAreaNumber(), 3);

  rt::clearRequests();
  raised.clear();
  replies = {Reply::Quit};
  EXPECT_TRUE(tbl::fieldRead("TESTE1", "NOFIELD").isNil());
  ASSERT_EQ(raised.size(), 1u);
  expectError(raised[0], "BASE", rt::EG_NOVAR, 1003, "NOFIELD", rt::EF_CANRETRY);
}

TEST_F(CallForms, RefusedStoreRaises1003AndEveryRetryAsksTheHandler) {
  replies = {Reply::Retry, Reply::Retry, Reply::Retry, Reply::Quit};
  tbl::fieldStore("TESTE1", "CODIGO", rt::Value(5));  // the driver refuses a number
  EXPECT_EQ(raised.size(), 4u);
  EXPECT_EQ(triesSeen(), (std::vector<int>{0, 1, 2, 3}));
  EXPECT_EQ(raised[0].operation, "CODIGO");
  EXPECT_EQ(tbl::currentAreaNumber(), 3);

  // A pending request ends the form at once: no handler call, no loop.
  raised.clear();
  tbl::fieldStore("TESTE1", "CODIGO", rt::Value(5));
  EXPECT_TRUE(raised.empty());
}

TEST_F(CallForms, RefusedReadRaises1003) {
  tbl::inAlias("TESTE2", [] { return tbl::DBGOTOP({}); });  // empty table: at its end
  replies = {Reply::Quit};
  EXPECT_TRUE(tbl::fieldRead("TESTE2", "CODIGO").isNil());
  ASSERT_EQ(raised.size(), 1u);
  EXPECT_EQ(raised[0].subCode, 1003);
}

TEST_F(CallForms, FieldFormsOnAMissingAliasRaise1002) {
  replies = {Reply::Quit};
  tbl::fieldStore("GONE", "CODIGO", rt::Value("1"));
  ASSERT_EQ(raised.size(), 1u);
  expectError(raised[0], "BASE", rt::EG_NOALIAS, 1002, "GONE", rt::EF_CANRETRY);
}

// A driver whose open binds the alias and then fails to read its first
// record, so an error is raised while the alias is bound but the table is
// not open yet.
class ReadFailsArea : public fake::Area {
 public:
  using fake::Area::Area;
  bool goTop() override {
    rt::ErrorRecord e = rt::newError(rt::EG_READ, 1010, "", "", rt::EF_CANDEFAULT);
    raiseError(e);
    return false;
  }
};

class ReadFailsDriver : public fake::Driver {
 public:
  using fake::Driver::Driver;
  std::unique_ptr<tbl::WorkArea> newArea() override { return std::make_unique<ReadFailsArea>(this); }
};

TEST_F(CallForms, FieldFormsDuringTheOpenOfTheirAliasRaise1002AndReachNoArea) {
  tbl::addDriverFactory("READFAILS", [] { return std::make_unique<ReadFailsDriver>("READFAILS"); });
  ASSERT_EQ(tbl::registerDriver("READFAILS"), tbl::RegisterResult::Registered);
  rt::Value readDuringOpen("untouched");
  onRaise = [&](rt::ErrorRecord& e) {
    if (e.subCode != 1010) return;
    tbl::fieldStore("LATE", "CODIGO", rt::Value("001"));
    readDuringOpen = tbl::fieldRead("LATE", "CODIGO");
  };
  replies = {Reply::Quit};  // for the store's 1002, raised inside the read error's handling
  EXPECT_EQ(use("TESTE1", "LATE", true, "READFAILS"), rt::Value(false));
  // The read after the quit request ends without a handler call.
  ASSERT_EQ(raised.size(), 2u);
  EXPECT_EQ(raised[0].subCode, 1010);
  expectError(raised[1], "BASE", rt::EG_NOALIAS, 1002, "LATE", rt::EF_CANRETRY);
  EXPECT_TRUE(readDuringOpen.isNil());
  EXPECT_EQ(tbl::areaOfAlias("LATE"), 0);  // the failed open freed its area
  rt::clearRequests();
  tbl::selectArea(1);
  EXPECT_EQ(tbl::FIELDGET({1}), rt::Value(""));  // TESTE1's record untouched
}

}  // namespace
