// The value type and the call stack.
#include <gtest/gtest.h>

#include "runtime/callstack.h"
#include "runtime/value.h"

namespace {

using rt::Value;

// Equality needs equal kinds, so 1 and true differ, while 3 and 3.0 are the same number.
TEST(Values, KindLettersAndEquality) {
  const Value list(rt::List{Value(1)});
  const std::vector<std::pair<Value, char>> letters = {
      {Value(), 'U'}, {Value(true), 'L'}, {Value(3), 'N'}, {Value("x"), 'C'},
      {Value(rt::Date{5}), 'D'}, {list, 'A'},
  };
  for (const auto& [v, letter] : letters) EXPECT_EQ(v.typeLetter(), letter);

  EXPECT_EQ(Value(3), Value(3.0));
  EXPECT_NE(Value(1), Value(true));        // kinds differ
  EXPECT_NE(Value("1"), Value(1));
  EXPECT_NE(Value(""), Value());
  EXPECT_EQ(Value(rt::Date{5}), Value(rt::Date{5}));
  const Value sameList = list;             // lists are shared: identity
  EXPECT_EQ(list, sameList);
  // A list with equal contents is still another list, since lists compare by identity.
  EXPECT_NE(list, Value(rt::List{Value(1)}));
}

// Each accessor gives its own kind's empty value (false, 0, day 0, empty list, empty text) for a
// value of another kind.
TEST(Values, AccessorsOfAnotherKindGiveTheEmptyValue) {
  const Value text("abc");
  EXPECT_FALSE(text.asLogical());
  EXPECT_EQ(text.asNumber(), 0);
  EXPECT_EQ(text.asDate().julian, 0);
  EXPECT_TRUE(text.asList().empty());
  EXPECT_EQ(Value(5).asText(), "");
}

// Copies share one list, so a change made through a shows in b. mutableList on a number first
// turns it into an empty list.
TEST(Values, MutableListIsSharedAndMadeFromANonList) {
  Value a(rt::List{});
  Value b = a;
  a.mutableList().emplace_back(1);
  EXPECT_EQ(b.asList().size(), 1u);
  Value n(5);
  n.mutableList().emplace_back(2);
  EXPECT_TRUE(n.isList());
  EXPECT_EQ(n.asList().size(), 1u);
}

TEST(CallStack, FramesInnermostFirstWithTheirLines) {
  ASSERT_EQ(rt::callDepth(), 0u);
  {
    rt::FrameGuard main("MAIN", "ZERN");
    rt::setLine(44);
    rt::FrameGuard inner("DBGOTOP");
    const std::vector<rt::Frame> stack = rt::callStack();
    ASSERT_EQ(stack.size(), 2u);
    EXPECT_EQ(stack[0].routine, "DBGOTOP");
    EXPECT_EQ(stack[0].module, "");
    EXPECT_EQ(stack[0].line, 0);
    EXPECT_EQ(stack[1].routine, "MAIN");
    EXPECT_EQ(stack[1].module, "ZERN");
    EXPECT_EQ(stack[1].line, 44);
  }
  EXPECT_EQ(rt::callDepth(), 0u);
  rt::setLine(5);  // no frame: nothing to set, no crash
}

}  // namespace
