// Run settings: defaults, the logical rule, SET's listeners and old value,
// the four-digit-year switch and its rewrite of the date format.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "runtime/error.h"
#include "runtime/settings.h"
#include "runtime_fixture.h"

namespace {

using rt::Value;

// Every test starts from the settings that rt_test::RuntimeTest leaves after its reset.
class Settings : public rt_test::RuntimeTest {};

// Each setting is first moved off its default (a logical is negated, text becomes "x", a number
// becomes 77) and century is switched on, so resetSettings is seen to restore each value and
// switch century off. An unknown id such as 999 gives an empty value.
TEST_F(Settings, DefaultsAfterReset) {
  const std::vector<std::pair<int, Value>> defaults = {
      {rt::SET_EXACT, Value(false)},     {rt::SET_DECIMALS, Value(2)},
      {rt::SET_DATEFORMAT, Value("mm/dd/yy")}, {rt::SET_EPOCH, Value(1900)},
      {rt::SET_PATH, Value("")},          {rt::SET_DEFAULT, Value("")},
      {rt::SET_EXCLUSIVE, Value(true)},   {rt::SET_DELETED, Value(false)},
      {rt::SET_MBLOCKSIZE, Value(0)},     {rt::SET_OPTIMIZE, Value(true)},
      {rt::SET_AUTOPEN, Value(true)},     {rt::SET_AUTORDER, Value(0)},
      {rt::SET_HARDCOMMIT, Value(true)},  {rt::SET_DEFEXTENSIONS, Value(true)},
      {rt::SET_ERRORLOOP, Value(8)},
  };
  for (const auto& [id, value] : defaults) {
    rt::changeSetting(id, value.isLogical() ? Value(!value.asLogical())
                          : value.isText()  ? Value("x")
                                            : Value(77));
    EXPECT_NE(rt::setting(id), value) << "setting " << id;
  }
  rt::__SETCENTURY({Value(true)});
  rt::resetSettings();
  for (const auto& [id, value] : defaults) EXPECT_EQ(rt::setting(id), value) << "setting " << id;
  EXPECT_FALSE(rt::century());
  EXPECT_TRUE(rt::setting(999).isNil());
}

// given is the value passed to SET, from is the setting before the call, expected is the setting
// afterwards.
struct LogicalCase {
  Value given;
  bool from;
  bool expected;
};

// Text beginning with "on" in any case gives true, text beginning with "off" gives false, and
// trailing text is allowed. Anything else, such as "of", an empty string, a leading space, "yes"
// or a number, leaves the setting as it was.
TEST_F(Settings, LogicalSettingsTakeTrueFalseOnOrOffAndIgnoreAnythingElse) {
  const std::vector<LogicalCase> cases = {
      {Value(true), false, true},     {Value(false), true, false},
      {Value("on"), false, true},     {Value("ON"), false, true},
      {Value("oN "), false, true},    {Value("onward"), false, true},
      {Value("off"), true, false},    {Value("OFF"), true, false},
      {Value("Office"), true, false}, {Value("of"), true, true},
      {Value("o"), false, false},     {Value(""), true, true},
      {Value(" on"), false, false},   {Value("yes"), false, false},
      {Value(1), false, false},       {Value(0), true, true},
  };
  for (const LogicalCase& c : cases) {
    // The start value is set with changeSetting, not SET, so each case starts from a known value.
    rt::changeSetting(rt::SET_DELETED, Value(c.from));
    rt::SET({Value(rt::SET_DELETED), c.given});
    EXPECT_EQ(rt::settingLogical(rt::SET_DELETED), c.expected)
        << "given " << c.given.typeLetter() << " " << c.given.asText() << " from " << c.from;
  }
}

// SET returns the value before the call; with no second argument, an empty one or a value of the
// wrong kind it changes nothing and only reports.
TEST_F(Settings, SetReturnsTheOldValueAndAloneChangesNothing) {
  EXPECT_EQ(rt::SET({Value(rt::SET_EPOCH), Value(1960)}), Value(1900));
  EXPECT_EQ(rt::SET({Value(rt::SET_EPOCH)}), Value(1960));
  EXPECT_EQ(rt::SET({Value(rt::SET_EPOCH), Value()}), Value(1960));  // empty: no new value
  EXPECT_EQ(rt::SET({Value(rt::SET_MBLOCKSIZE), Value(33)}), Value(0));
  EXPECT_EQ(rt::settingNumber(rt::SET_MBLOCKSIZE), 33);
  EXPECT_EQ(rt::SET({Value(rt::SET_DATEFORMAT), Value("dd/mm/yy")}), Value("mm/dd/yy"));
  EXPECT_EQ(rt::settingText(rt::SET_DATEFORMAT), "dd/mm/yy");
  EXPECT_EQ(rt::SET({Value(rt::SET_DATEFORMAT), Value(5)}), Value("dd/mm/yy"));  // wrong kind
  EXPECT_EQ(rt::settingText(rt::SET_DATEFORMAT), "dd/mm/yy");
}

using Call = std::tuple<int, rt::SetPhase, Value>;

// Each call records the id, the phase and the value at that moment, so Before shows the old value
// and After the new. A listener is told whenever a second argument is given, even when it matches
// or is not recognised; after removeSetListener it is not told again.
TEST_F(Settings, ListenersAreToldBeforeAndAfterEverySetWithANewValue) {
  std::vector<Call> calls;
  const int handle = rt::addSetListener([&](int id, rt::SetPhase phase) {
    calls.emplace_back(id, phase, rt::setting(id));
  });
  rt::SET({Value(rt::SET_DELETED), Value("on")});
  rt::SET({Value(rt::SET_DELETED), Value("on")});     // same value: still told
  rt::SET({Value(rt::SET_DELETED), Value("maybe")});  // unrecognised: still told
  rt::SET({Value(rt::SET_DELETED)});                  // no new value: not told
  rt::SET({Value(rt::SET_EPOCH), Value(1960)});
  const std::vector<Call> expected = {
      {rt::SET_DELETED, rt::SetPhase::Before, Value(false)},
      {rt::SET_DELETED, rt::SetPhase::After, Value(true)},
      {rt::SET_DELETED, rt::SetPhase::Before, Value(true)},
      {rt::SET_DELETED, rt::SetPhase::After, Value(true)},
      {rt::SET_DELETED, rt::SetPhase::Before, Value(true)},
      {rt::SET_DELETED, rt::SetPhase::After, Value(true)},
      {rt::SET_EPOCH, rt::SetPhase::Before, Value(1900)},
      {rt::SET_EPOCH, rt::SetPhase::After, Value(1960)},
  };
  EXPECT_EQ(calls, expected);
  rt::removeSetListener(handle);
  rt::SET({Value(rt::SET_DELETED), Value("off")});
  EXPECT_EQ(calls.size(), expected.size());
}

// Listeners are told of a date format change when century goes on, and the format is upper-cased
// with yy widened to YYYY.
TEST_F(Settings, CenturyOnRewritesTheFormatUpperCasedWithAFourLetterYear) {
  std::vector<Call> calls;
  listen([&](int id, rt::SetPhase phase) { calls.emplace_back(id, phase, rt::setting(id)); });
  // The settings phase of the program: ask, set "dd/mm/yy", then switch on.
  ASSERT_EQ(rt::__SETCENTURY({}), Value(false));
  rt::SET({Value(rt::SET_DATEFORMAT), Value("dd/mm/yy")});
  EXPECT_EQ(rt::__SETCENTURY({Value("on")}), Value(false));
  EXPECT_TRUE(rt::century());
  EXPECT_EQ(rt::settingText(rt::SET_DATEFORMAT), "DD/MM/YYYY");
  const std::vector<Call> expected = {
      {rt::SET_DATEFORMAT, rt::SetPhase::Before, Value("mm/dd/yy")},
      {rt::SET_DATEFORMAT, rt::SetPhase::After, Value("dd/mm/yy")},
      {rt::SET_DATEFORMAT, rt::SetPhase::Before, Value("dd/mm/yy")},
      {rt::SET_DATEFORMAT, rt::SetPhase::After, Value("DD/MM/YYYY")},
  };
  EXPECT_EQ(calls, expected);

  // Already on: no change, nobody told.
  EXPECT_EQ(rt::__SETCENTURY({Value(true)}), Value(true));
  // Switching on while already on returns true and changes nothing, so no listener is called.
  EXPECT_EQ(calls.size(), expected.size());
  // Switching off rewrites YYYY to YY, keeps the upper case and tells listeners once before and
  // once after.
  EXPECT_EQ(rt::__SETCENTURY({Value("off")}), Value(true));
  EXPECT_EQ(rt::settingText(rt::SET_DATEFORMAT), "DD/MM/YY");
  EXPECT_EQ(calls.size(), expected.size() + 2);
}

// Switching on widens yy to YYYY and switching off narrows yyyy to YY, and the result is
// upper-cased; a format with no year is only upper-cased. Each case resets settings and first sets
// century to the opposite state, so the last switch really changes it.
TEST_F(Settings, CenturyRewriteTable) {
  struct Case { const char* format; bool on; const char* expected; };
  const Case cases[] = {
      {"mm/dd/yy", true, "MM/DD/YYYY"},   {"yy.mm.dd", true, "YYYY.MM.DD"},
      {"dd-mm-yyyy", false, "DD-MM-YY"},  {"yyyy/mm/dd", false, "YY/MM/DD"},
      {"dd/mm", true, "DD/MM"},
  };
  for (const Case& c : cases) {
    rt::resetSettings();
    rt::__SETCENTURY({Value(!c.on)});
    rt::SET({Value(rt::SET_DATEFORMAT), Value(c.format)});
    rt::__SETCENTURY({Value(c.on)});
    EXPECT_EQ(rt::settingText(rt::SET_DATEFORMAT), c.expected) << c.format;
  }
}

// Values that are neither on nor off return the current state, false here, and leave century and
// the date format as they were.
TEST_F(Settings, CenturyIgnoresValuesThatAreNotOnOrOff) {
  EXPECT_EQ(rt::__SETCENTURY({Value("maybe")}), Value(false));
  EXPECT_EQ(rt::__SETCENTURY({Value(1)}), Value(false));
  EXPECT_FALSE(rt::century());
  EXPECT_EQ(rt::settingText(rt::SET_DATEFORMAT), "mm/dd/yy");
}

// A negative epoch or memo block size raises BASE/2020, an argument error; because the handler
// requests quit, the raise answers Break, SET returns the old value and the setting keeps it.
TEST_F(Settings, NegativeEpochOrMemoBlockSizeRaisesArgumentErrorAndKeepsTheValue) {
  std::vector<rt::ErrorRecord> seen;
  rt::installErrorHandler([&](rt::ErrorRecord& e) {
    seen.push_back(e);
    rt::requestQuit();  // the handler ends the run; the raiser gets Break
    return Value(false);
  });
  for (int id : {rt::SET_EPOCH, rt::SET_MBLOCKSIZE}) {
    const Value before = rt::setting(id);
    EXPECT_EQ(rt::SET({Value(id), Value(-1)}), before);
    EXPECT_EQ(rt::setting(id), before);
    // The pending quit is cleared, or the next raise would answer Break without calling the
    // handler and seen would miss the second record.
    rt::clearRequests();
  }
  ASSERT_EQ(seen.size(), 2u);
  for (const rt::ErrorRecord& e : seen) {
    EXPECT_EQ(e.subsystem, "BASE");
    EXPECT_EQ(e.subCode, 2020);
    EXPECT_EQ(e.genCode, rt::EG_ARG);
    EXPECT_EQ(e.description, "Argument error");
  }
  rt::SET({Value(rt::SET_DECIMALS), Value(-1)});  // only 5 and 41 refuse negatives
  EXPECT_EQ(seen.size(), 2u);
}

}  // namespace
