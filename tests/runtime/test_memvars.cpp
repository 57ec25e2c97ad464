// Undeclared variables: assignment writes the variable, a read takes a
// field of the current work area first, a missing name raises BASE/1003.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "runtime/callstack.h"
#include "runtime/error.h"
#include "runtime/memvars.h"
#include "runtime_fixture.h"

namespace {

using rt::Value;

class Variables : public rt_test::RuntimeTest {
 protected:
  // Fields of a pretend current work area.
  void installFields(std::map<std::string, Value> fields) {
    fields_ = std::move(fields);
    rt::setFieldReader([this](const std::string& name, Value* out) {
      auto it = fields_.find(name);
      if (it == fields_.end()) return false;
      *out = it->second;
      return true;
    });
  }
  std::map<std::string, Value> fields_;
};

TEST_F(Variables, ReadTakesAFieldOfThatNameBeforeTheVariable) {
  struct Case {
    std::map<std::string, Value> fields;
    Value expected;
  };
  const std::vector<Case> cases = {
      {{}, Value(5)},                                               // no field at all
      {{{"CODIGO", Value("001")}, {"DESCRICAO", Value("x")}}, Value(5)},  // the fill's table
      {{{"N", Value("field")}}, Value("field")},                    // a field named N wins
  };
  rt::assignVariable("N", Value(5));
  for (const Case& c : cases) {
    installFields(c.fields);
    EXPECT_EQ(rt::readVariable("N"), c.expected);
  }
}

TEST_F(Variables, AssignmentWritesTheVariableEvenWhenAFieldHasTheName) {
  installFields({{"N", Value("field")}});
  rt::assignVariable("N", Value(1));
  rt::assignVariable("n", Value(2));  // names match without regard to case
  EXPECT_EQ(fields_["N"], Value("field"));
  rt::setFieldReader({});
  EXPECT_EQ(rt::readVariable("N"), Value(2));
}

TEST_F(Variables, MissingNameRaisesVariableDoesNotExistAndRetryReadsAgain) {
  std::vector<rt::ErrorRecord> seen;
  rt::installErrorHandler([&](rt::ErrorRecord& e) {
    seen.push_back(e);
    if (e.tries == 1) rt::assignVariable("N", Value(7));  // defined before the second retry
    return Value(true);
  });
  rt::FrameGuard frame("MAIN", "ZERN");
  rt::setLine(35);
  EXPECT_EQ(rt::readVariable("N"), Value(7));
  ASSERT_EQ(seen.size(), 2u);
  const rt::ErrorRecord& e = seen[0];
  EXPECT_EQ(e.subsystem, "BASE");
  EXPECT_EQ(e.genCode, rt::EG_NOVAR);
  EXPECT_EQ(e.subCode, 1003);
  EXPECT_EQ(e.description, "Variable does not exist");
  EXPECT_EQ(e.operation, "N");
  EXPECT_EQ(e.flags, rt::EF_CANRETRY);
  EXPECT_EQ(e.procName, "MAIN");
  EXPECT_EQ(e.procLine, 35);
  EXPECT_EQ(e.moduleName, "ZERN");
  EXPECT_EQ(seen[1].tries, 1);  // the same record, raised again
}

TEST_F(Variables, BreakAnswerGivesAnEmptyValue) {
  rt::installErrorHandler([](rt::ErrorRecord&) {
    rt::requestQuit();
    return Value(false);
  });
  EXPECT_TRUE(rt::readVariable("N").isNil());
  EXPECT_TRUE(rt::quitRequested());
}

TEST_F(Variables, ScopeReleasesTheVariablesCreatedInIt) {
  rt::assignVariable("OUTER", Value(1));
  {
    rt::VariableScope scope;
    rt::assignVariable("INNER", Value(2));
    rt::assignVariable("OUTER", Value(3));  // an existing variable is written, not shadowed
    EXPECT_TRUE(rt::variableExists("INNER"));
  }
  EXPECT_FALSE(rt::variableExists("INNER"));
  EXPECT_EQ(rt::readVariable("OUTER"), Value(3));
  rt::releaseVariables();
  EXPECT_FALSE(rt::variableExists("OUTER"));
}

}  // namespace
