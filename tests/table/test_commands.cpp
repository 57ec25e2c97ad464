/*
 * Drives the table commands through their argument lists against the fake driver. Each call is
 * judged three ways: the value it returns, the error records the fixture's handler collected, and
 * the fake driver's journal of creates, opens, closes, appends and locks. Argument errors come
 * back as DBCMD/EG_ARG with a sub-code. Acting commands on an area without a table raise
 * DBCMD/EG_NOTABLE 2001, while the query commands answer empty values without an error.
 */
#include "table/table_fixture.h"

namespace {

using TableCommands = TableTest;

// Builds one structure row in the order DBCREATE reads it: name, type, width, decimals. The cases
// below put a wrong type in one slot at a time.
rt::Value row(const rt::Value& name, const rt::Value& type, const rt::Value& width,
              const rt::Value& decimals) {
  return rt::List{name, type, width, decimals};
}

TEST_F(TableCommands, CreateArgumentErrors) {
  const rt::Value good = rt::List{row("CODIGO", "C", 3, 0)};
  struct Case {
    const char* what;
    rt::Args args;
    int subCode;
  };
  // Every bad file name or bad structure gives sub-code 1014, and only the unknown driver gives
  // 1015. Each case must leave no journal entry and no open area.
  const Case cases[] = {
      {"no file name", {rt::Value(), good}, 1014},
      {"blank file name", {"  ", good}, 1014},
      {"no structure", {"T.DBF"}, 1014},
      {"empty structure", {"T.DBF", rt::List{}}, 1014},
      {"row not a list", {"T.DBF", rt::List{"CODIGO"}}, 1014},
      {"short row", {"T.DBF", rt::List{rt::List{"CODIGO", "C", 3}}}, 1014},
      {"name not text", {"T.DBF", rt::List{row(1, "C", 3, 0)}}, 1014},
      {"width not number", {"T.DBF", rt::List{row("A", "C", "3", 0)}}, 1014},
      {"decimals not number", {"T.DBF", rt::List{row("A", "C", 3, rt::Value())}}, 1014},
      {"one bad row of two", {"T.DBF", rt::List{row("A", "C", 3, 0), row("B", 1, 3, 0)}}, 1014},
      {"unregistered driver", {"T.DBF", good, "NODRIVER"}, 1015},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    raised.clear();
    fake::journal().clear();
    EXPECT_EQ(tbl::DBCREATE(c.args), rt::Value(false));
    // Clears any request the handler's reply left pending, so the next case starts without one.
    rt::clearRequests();
    ASSERT_EQ(raised.size(), 1u);
    expectError(raised[0], "DBCMD", rt::EG_ARG, c.subCode, "DBCREATE", 0);
    EXPECT_TRUE(fake::journal().empty());  // nothing made
    EXPECT_TRUE(tbl::openAreaNumbers().empty());
  }
}

TEST_F(TableCommands, UseArgumentErrorsClearNetErrAndOpenNothing) {
  struct Case {
    const char* what;
    rt::Args args;
    int subCode;
  };
  const Case cases[] = {
      {"no file name", {true}, 1005},
      {"file name not text", {true, rt::Value(), 5}, 1005},
      {"unregistered driver", {true, "nodriver", "T"}, 1015},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    raised.clear();
    // NetErr is set first to show that DBUSEAREA clears it even when it fails on its arguments.
    tbl::setNetErr(true);
    EXPECT_EQ(tbl::DBUSEAREA(c.args), rt::Value(false));
    rt::clearRequests();
    EXPECT_FALSE(tbl::netErr());
    ASSERT_EQ(raised.size(), 1u);
    expectError(raised[0], "DBCMD", rt::EG_ARG, c.subCode, "DBUSEAREA", 0);
    EXPECT_TRUE(tbl::openAreaNumbers().empty());
    // No area was taken for the failed open, so area 1 stays current.
    EXPECT_EQ(tbl::currentAreaNumber(), 1);
  }
}

TEST_F(TableCommands, CreateClosesTheNewTableAndRestoresTheCurrentArea) {
  createAndUse("A");
  tbl::selectArea(5);
  fake::journal().clear();
  // The driver name is matched without regard to case, so "other" reaches the OTHER driver. That
  // driver creates the table and closes its area again, and then area 5 is current as before.
  EXPECT_EQ(create("TESTE1.DBF", "other"), rt::Value(true));
  EXPECT_EQ(fake::journal(),
            (std::vector<std::string>{"OTHER:create:TESTE1.DBF", "OTHER:close:-"}));
  EXPECT_EQ(tbl::currentAreaNumber(), 5);
  EXPECT_EQ(tbl::openAreaNumbers(), std::vector<std::uint16_t>{1});
  // The fake driver keeps the created table under the file name without its extension.
  EXPECT_EQ(fake::tables()["TESTE1"].fields.size(), 2u);
  EXPECT_EQ(fake::tables()["TESTE1"].fields[1].name, "DESCRICAO");

  // A failed create frees its area as well.
  fake::journal().clear();
  // The fake driver fails a create of FAIL.DBF without raising anything, so raised stays empty
  // even though the area is closed and freed.
  EXPECT_EQ(create("FAIL.DBF"), rt::Value(false));
  EXPECT_EQ(fake::journal(), (std::vector<std::string>{"FAKE:create:FAIL.DBF", "FAKE:close:-"}));
  EXPECT_EQ(tbl::currentAreaNumber(), 5);
  EXPECT_EQ(tbl::openAreaNumbers(), std::vector<std::uint16_t>{1});
  EXPECT_TRUE(raised.empty());
}

TEST_F(TableCommands, CreateKeptOpenStaysInItsNewAreaUnderItsAlias) {
  createAndUse("A");
  // The third argument true keeps the new table open. Its alias defaults to the base name NEWT,
  // and it takes the lowest free area, 2.
  EXPECT_EQ(create("NEWT.DBF", {}, true), rt::Value(true));
  EXPECT_EQ(tbl::currentAreaNumber(), 2);
  ASSERT_NE(tbl::currentArea(), nullptr);
  EXPECT_EQ(tbl::currentArea()->alias(), "NEWT");
  EXPECT_EQ(create("KEPT.DBF", {}, true, "KALIAS"), rt::Value(true));
  EXPECT_EQ(tbl::areaOfAlias("KALIAS"), 3);
  // The alias of a kept table must be free.
  EXPECT_EQ(create("X.DBF", {}, true, "newt"), rt::Value(false));
  ASSERT_EQ(raised.size(), 1u);
  EXPECT_EQ(raised[0].subCode, 1011);
  EXPECT_EQ(tbl::openAreaNumbers(), (std::vector<std::uint16_t>{1, 2, 3}));
}

TEST_F(TableCommands, UseInANewAreaOrInTheCurrentOne) {
  ASSERT_EQ(create("A"), rt::Value(true));
  ASSERT_EQ(create("B"), rt::Value(true));
  fake::journal().clear();
  EXPECT_EQ(use("A"), rt::Value(true));
  EXPECT_EQ(use("B"), rt::Value(true));
  EXPECT_EQ(tbl::currentAreaNumber(), 2);
  // Not new: the table of the current area is closed first.
  EXPECT_EQ(use("A", "A2", false), rt::Value(true));
  EXPECT_EQ(tbl::currentAreaNumber(), 2);
  EXPECT_EQ(tbl::currentArea()->alias(), "A2");
  EXPECT_EQ(fake::journal(), (std::vector<std::string>{"FAKE:open:A:excl", "FAKE:open:B:excl",
                                                       "FAKE:close:B", "FAKE:open:A:excl"}));
}

TEST_F(TableCommands, SharedComesFromTheArgumentOrElseFromSetExclusive) {
  ASSERT_EQ(create("A"), rt::Value(true));
  // Opens A with the given shared argument and closes it again. It returns the journal entry just
  // before A's close, which is the open line, or "not opened" when the last entry is not that
  // close.
  const auto openWith = [](const rt::Value& shared) {
    tbl::DBUSEAREA({true, {}, "A", {}, shared});
    tbl::DBCLOSEAREA({});
    return fake::journal().back() == "FAKE:close:A" ? fake::journal()[fake::journal().size() - 2]
                                                    : std::string("not opened");
  };
  EXPECT_EQ(openWith(true), "FAKE:open:A:shared");
  EXPECT_EQ(openWith(false), "FAKE:open:A:excl");
  EXPECT_EQ(openWith({}), "FAKE:open:A:excl");  // SET EXCLUSIVE is on at start
  rt::changeSetting(rt::SET_EXCLUSIVE, false);
  // With SET EXCLUSIVE off, a missing argument means shared, but an explicit false still opens
  // exclusively.
  EXPECT_EQ(openWith({}), "FAKE:open:A:shared");
  EXPECT_EQ(openWith(false), "FAKE:open:A:excl");
}

TEST_F(TableCommands, FailedOpenFreesTheAreaAndKeepsItsNumberCurrent) {
  createAndUse("A");
  // Retry makes the open run again, so it raises a second time with tries 1. Default then gives
  // up, and DBUSEAREA answers false.
  replies = {Reply::Retry, Reply::Default};
  EXPECT_EQ(use("MISSING"), rt::Value(false));
  ASSERT_EQ(raised.size(), 2u);
  EXPECT_EQ(raised[0].subsystem, "FAKE");  // the area's error routine names the driver
  EXPECT_EQ(raised[0].tries, 0);
  EXPECT_EQ(raised[1].tries, 1);
  EXPECT_EQ(raised[0].fileName, "MISSING");
  // The failed open had already moved to the new area 2, which stays current though it now has no
  // table.
  EXPECT_EQ(tbl::currentAreaNumber(), 2);
  EXPECT_EQ(tbl::currentArea(), nullptr);
  EXPECT_EQ(tbl::openAreaNumbers(), std::vector<std::uint16_t>{1});
  EXPECT_EQ(fake::journal().back(), "FAKE:close:-");
}

TEST_F(TableCommands, CommandsOnAnAreaWithoutATable) {
  const std::pair<rt::Routine, const char*> acting[] = {
      {tbl::DBAPPEND, "DBAPPEND"}, {tbl::DBGOTOP, "DBGOTOP"},   {tbl::DBGOBOTTOM, "DBGOBOTTOM"},
      {tbl::DBSKIP, "DBSKIP"},     {tbl::DBGOTO, "DBGOTO"},     {tbl::DBDELETE, "DBDELETE"},
      {tbl::__DBPACK, "__DBPACK"}, {tbl::DBRLOCK, "DBRLOCK"},   {tbl::DBUNLOCK, "DBUNLOCK"},
      {tbl::FIELDPUT, "FIELDPUT"},
  };
  for (const auto& [routine, name] : acting) {
    SCOPED_TRACE(name);
    raised.clear();
    // Every routine gets the same arguments. With no table in area 1, each one raises 2001 under
    // its own name.
    routine({1, "x"});
    ASSERT_EQ(raised.size(), 1u);
    expectError(raised[0], "DBCMD", rt::EG_NOTABLE, 2001, name, rt::EF_CANDEFAULT);
  }
  raised.clear();
  // These two calls raise the two errors counted at the end. The queries that follow add none.
  EXPECT_EQ(tbl::DBAPPEND({}), rt::Value(false));
  EXPECT_EQ(tbl::DBRLOCK({}), rt::Value(false));
  // The queries answer empty values without an error.
  EXPECT_EQ(tbl::RECNO({}), rt::Value(0));
  EXPECT_EQ(tbl::RECCOUNT({}), rt::Value(0));
  EXPECT_EQ(tbl::BOF({}), rt::Value(false));
  EXPECT_EQ(tbl::EOF_({}), rt::Value(false));
  EXPECT_EQ(tbl::DELETED({}), rt::Value(false));
  EXPECT_EQ(tbl::FCOUNT({}), rt::Value(0));
  EXPECT_EQ(tbl::FIELDNAME({1}), rt::Value(""));
  EXPECT_TRUE(tbl::FIELDGET({1}).isNil());
  EXPECT_EQ(tbl::ALIAS({}), rt::Value(""));
  EXPECT_EQ(raised.size(), 2u);
}

TEST_F(TableCommands, RecordCommandsReachTheCurrentArea) {
  createAndUse("T");
  tbl::setNetErr(true);
  // A successful append also clears the NETERR flag.
  EXPECT_EQ(tbl::DBAPPEND({}), rt::Value(true));
  EXPECT_FALSE(tbl::netErr());
  // The first argument picks the journal's keep or release. A non-logical value acts like no
  // argument, as the entries at positions 3 to 5 show: release, keep, release.
  EXPECT_EQ(tbl::DBAPPEND({false}), rt::Value(true));
  EXPECT_EQ(tbl::DBAPPEND({"not logical"}), rt::Value(true));
  EXPECT_EQ(tbl::RECCOUNT({}), rt::Value(3));
  EXPECT_EQ(tbl::RECNO({}), rt::Value(3));
  EXPECT_EQ(tbl::FIELDPUT({1, "001"}), rt::Value("001"));
  EXPECT_TRUE(tbl::FIELDPUT({1, 5}).isNil());   // refused by the driver
  EXPECT_TRUE(tbl::FIELDPUT({9, "x"}).isNil());  // no such field
  EXPECT_EQ(tbl::FIELDGET({1}), rt::Value("001"));
  EXPECT_EQ(tbl::FCOUNT({}), rt::Value(2));
  EXPECT_EQ(tbl::FIELDNAME({2}), rt::Value("DESCRICAO"));
  EXPECT_EQ(tbl::FIELDNAME({3}), rt::Value(""));
  tbl::DBGOTOP({});
  EXPECT_EQ(tbl::RECNO({}), rt::Value(1));
  tbl::DBSKIP({});
  EXPECT_EQ(tbl::RECNO({}), rt::Value(2));
  tbl::DBSKIP({-1});
  EXPECT_EQ(tbl::RECNO({}), rt::Value(1));
  tbl::DBGOBOTTOM({});
  EXPECT_EQ(tbl::RECNO({}), rt::Value(3));
  // A record number past the last one moves to the end, so EOF becomes true.
  tbl::DBGOTO({9});
  EXPECT_EQ(tbl::EOF_({}), rt::Value(true));
  tbl::DBGOTO({2});
  EXPECT_EQ(tbl::DBRLOCK({}), rt::Value(true));
  EXPECT_EQ(tbl::DBRLOCK({3}), rt::Value(true));
  EXPECT_EQ(fake::journal()[fake::journal().size() - 2], "FAKE:lock:1:2");  // RecordOnly, current
  EXPECT_EQ(fake::journal().back(), "FAKE:lock:0:3");                       // Record, kept
  EXPECT_EQ(fake::journal()[3], "FAKE:append:release");
  EXPECT_EQ(fake::journal()[4], "FAKE:append:keep");
  EXPECT_EQ(fake::journal()[5], "FAKE:append:release");
  // ALIAS with a number names the table in that area. Area 2 has no table, so it answers empty
  // text.
  EXPECT_EQ(tbl::ALIAS({}), rt::Value("T"));
  EXPECT_EQ(tbl::ALIAS({1}), rt::Value("T"));
  EXPECT_EQ(tbl::ALIAS({2}), rt::Value(""));
  EXPECT_TRUE(raised.empty());
  tbl::DBGOTO({"x"});  // a record number must be given
  ASSERT_EQ(raised.size(), 1u);
  expectError(raised[0], "DBCMD", rt::EG_ARG, 1003, "DBGOTO", 0);
}

TEST_F(TableCommands, NetErrReadsAndSetsTheFlag) {
  EXPECT_EQ(tbl::NETERR({}), rt::Value(false));
  // NETERR returns the flag after applying a logical argument. A non-logical one such as "x"
  // leaves the flag unchanged.
  EXPECT_EQ(tbl::NETERR({true}), rt::Value(true));
  EXPECT_TRUE(tbl::netErr());
  EXPECT_EQ(tbl::NETERR({"x"}), rt::Value(true));
  EXPECT_EQ(tbl::NETERR({false}), rt::Value(false));
}

TEST_F(TableCommands, RddSetDefaultReturnsTheOldDefault) {
  // Starts with an empty registry and factories for FAKE and DBFCDX only. The default name is
  // still DBFNTX, though no such driver is registered.
  tbl::resetDriversForTests();
  fake::addFactories({"FAKE", "DBFCDX"});
  EXPECT_EQ(tbl::defaultDriver(), "DBFNTX");
  tbl::registerDriver("FAKE");
  tbl::registerDriver("DBFCDX");
  // The name is matched without regard to case and stored in upper case, and the previous default
  // is returned. With no argument, the call only reports the default.
  EXPECT_EQ(tbl::RDDSETDEFAULT({"dbfcdx"}), rt::Value("DBFNTX"));
  EXPECT_EQ(tbl::RDDSETDEFAULT({}), rt::Value("DBFCDX"));
  // An unregistered name raises 1015, leaves DBFCDX as the default and still returns it.
  EXPECT_EQ(tbl::RDDSETDEFAULT({"NOSUCH"}), rt::Value("DBFCDX"));
  rt::clearRequests();
  ASSERT_EQ(raised.size(), 1u);
  expectError(raised[0], "DBCMD", rt::EG_ARG, 1015, "RDDSETDEFAULT", 0);
  EXPECT_EQ(tbl::defaultDriver(), "DBFCDX");
  // An open that names no driver goes through the default.
  ASSERT_EQ(tbl::DBCREATE({"T", rt::List{rt::List{"A", "C", 1, 0}}}), rt::Value(true));
  // The create named no driver, so the journal shows DBFCDX closing the created table.
  EXPECT_EQ(fake::journal().back(), "DBFCDX:close:-");
}

TEST_F(TableCommands, RddRegisterPassesOverARegisteredName) {
  fake::journal().clear();
  // A name already registered, in any case, returns NIL and makes no call into the driver. A new
  // name with a factory is registered once, and the driver logs it.
  EXPECT_TRUE(tbl::RDDREGISTER({"fake", 1}).isNil());
  EXPECT_TRUE(fake::journal().empty());
  tbl::RDDREGISTER({"ADS", 1});
  EXPECT_EQ(fake::journal(), std::vector<std::string>{"ADS:registered"});
  EXPECT_NE(tbl::findDriver("ads"), nullptr);
  EXPECT_TRUE(raised.empty());
  // A name with no factory behind it fails with 1015.
  tbl::RDDREGISTER({"NOFACTORY", 1});
  rt::clearRequests();
  ASSERT_EQ(raised.size(), 1u);
  expectError(raised[0], "DBCMD", rt::EG_ARG, 1015, "RDDREGISTER", 0);
}

}  // namespace
