// Test fixture of the table layer: two fake drivers registered ("FAKE", the
// default, and "OTHER"), and a recording error handler whose answers the
// test scripts.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <functional>

#include "runtime/error.h"
#include "runtime/settings.h"
#include "table/fake_driver.h"
#include "table/tables.h"

enum class Reply { Retry, Default, Quit };

class TableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tbl::resetDriversForTests();
    fake::tables().clear();
    rt::clearRequests();
    rt::resetSettings();
    fake::addFactories({"FAKE", "OTHER", "DBF", "DBFFPT", "DBFCDX", "DBFNTX", "DBFBLOB", "ADS",
                        "ADT", "ADSVFP", "ADSCDX", "ADSNTX"});
    tbl::registerDriver("FAKE");
    tbl::registerDriver("OTHER");
    tbl::setDefaultDriver("FAKE");
    previous_ = rt::installErrorHandler([this](rt::ErrorRecord& e) { return answer(e); });
    fake::journal().clear();
  }

  void TearDown() override {
    rt::installErrorHandler(previous_);
    rt::clearRequests();
    tbl::resetDriversForTests();
  }

  // The handler: records the error, runs onRaise, then answers with the
  // next scripted reply; unscripted, Default where allowed, else Quit.
  rt::Value answer(rt::ErrorRecord& e) {
    raised.push_back(e);
    if (onRaise) onRaise(e);
    Reply reply = e.canDefault() ? Reply::Default : Reply::Quit;
    if (!replies.empty()) {
      reply = replies.front();
      replies.pop_front();
    }
    if (reply == Reply::Quit) rt::requestQuit();
    return reply == Reply::Retry;
  }

  static rt::Value create(const std::string& file, const rt::Value& driver = {},
                          const rt::Value& keepOpen = {}, const rt::Value& alias = {}) {
    rt::List structure{rt::Value(rt::List{"CODIGO", "C", 3, 0}),
                       rt::Value(rt::List{"DESCRICAO", "C", 30, 0})};
    return tbl::DBCREATE({file, structure, driver, keepOpen, alias});
  }

  static rt::Value use(const std::string& file, const rt::Value& alias = {},
                       bool newArea = true, const rt::Value& driver = {}) {
    return tbl::DBUSEAREA({newArea, driver, file, alias, false, false, {}, {}});
  }

  // Creates the table and opens it in a new area under its file's alias.
  static void createAndUse(const std::string& file) {
    ASSERT_EQ(create(file), rt::Value(true));
    ASSERT_EQ(use(file), rt::Value(true));
  }

  std::vector<rt::ErrorRecord> raised;
  std::deque<Reply> replies;
  std::function<void(rt::ErrorRecord&)> onRaise;

 private:
  rt::ErrorHandler previous_;
};

// Checks the identifying fields of a raised error.
inline void expectError(const rt::ErrorRecord& e, const char* subsystem, int genCode,
                        int subCode, const std::string& operation, int flags) {
  EXPECT_EQ(e.subsystem, subsystem);
  EXPECT_EQ(e.genCode, genCode);
  EXPECT_EQ(e.subCode, subCode);
  EXPECT_EQ(e.operation, operation);
  EXPECT_EQ(e.flags, flags);
  EXPECT_EQ(e.severity, rt::ES_ERROR);
  EXPECT_EQ(e.description, rt::genCodeText(static_cast<std::uint16_t>(genCode)));
}
