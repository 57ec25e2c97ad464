// File routines with the Windows meaning of names.
#include <gtest/gtest.h>

#include <filesystem>

#include "os/fault_env.h"
#include "runtime/files.h"
#include "runtime_fixture.h"

namespace {

using rt::Value;

class Files : public rt_test::RuntimeTest {};

// Each name is checked through rt::FILE against files written with other case and the other
// separator, so the lookup ignores case and accepts both "\\" and "/"; an empty name, a number and
// an empty value each give false.
TEST_F(Files, FileMatchesNamesWithoutRegardToCaseAndWithEitherSeparator) {
  writeFile("Teste1.dbf", "x");
  std::filesystem::create_directory("Sub");
  writeFile("Sub/Data.TXT", "y");
  const std::vector<std::pair<Value, bool>> cases = {
      {Value("TESTE1.DBF"), true}, {Value("teste1.dbf"), true}, {Value("TESTE2.DBF"), false},
      {Value("sub\\data.txt"), true}, {Value("SUB/DATA.TXT"), true}, {Value("sub\\none.txt"), false},
      {Value(""), false}, {Value(5), false}, {Value(), false},
  };
  for (const auto& [name, expected] : cases)
    EXPECT_EQ(rt::FILE({name}), Value(expected)) << name.asText();
}

// Both sides go through weakly_canonical, so the comparison still holds if the temp folder is
// reached by a link or written differently; for a name with no file written here, TRUENAME still
// returns a path ending in that name.
TEST_F(Files, TruenameOfTheCurrentFolderIsItsFullPath) {
  const Value dot = rt::TRUENAME({Value(".")});
  EXPECT_EQ(std::filesystem::weakly_canonical(dot.asText()),
            std::filesystem::weakly_canonical(tempDir()));
  const Value file = rt::TRUENAME({Value("TESTE2")});
  EXPECT_EQ(std::filesystem::path(file.asText()).filename(), "TESTE2");
}

// Overrides only setHandleCount on top of the real environment: it records the count it was asked
// for and always answers 77, so the test can tell the answer came from here.
class CountingEnv : public os::FaultEnv {
 public:
  CountingEnv() : FaultEnv(os::Env::real()) {}
  unsigned setHandleCount(unsigned count) override {
    asked = count;
    return 77;
  }
  unsigned asked = 0;
};

TEST_F(Files, SetHandleCountPassesTheCountAndReturnsTheAnswer) {
  CountingEnv env;
  os::Env::setCurrent(&env);
  const Value answer = rt::SETHANDLECOUNT({Value(155)});
  // A negative count reaches the environment as 0, as the check on env.asked shows, and the answer
  // still comes back unchanged; the current environment is reset before the checks so the local
  // env is not left installed.
  const Value negative = rt::SETHANDLECOUNT({Value(-3)});
  os::Env::setCurrent(nullptr);
  EXPECT_EQ(answer, Value(77));
  EXPECT_EQ(negative, Value(77));
  EXPECT_EQ(env.asked, 0u);  // the last call asked for none
}

}  // namespace
