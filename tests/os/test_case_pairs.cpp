// Two entries whose names differ only in case, which Windows cannot hold
// and Linux can: every way of reaching a file by name (whether it exists,
// open, whole-file read, append, create) takes the same one, the lowest
// spelling in byte order, whatever spelling is asked for and whatever
// order the folder lists them in.
#include <gtest/gtest.h>

#include <filesystem>

#include "os/env.h"
#include "support/case_name.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using os::Access;
using os::Env;
using os::Share;
using testsupport::TempFolder;

struct PairCase {
  const char* label;
  std::vector<std::string> madeInOrder;  // every entry holds its own name
};
void PrintTo(const PairCase& c, std::ostream* os) { *os << c.label; }

const PairCase kPairs[] = {
    {"capitals made first", {"TESTE1.DBF", "TESTE1.dbf", "teste1.dbf"}},
    {"small letters made first", {"teste1.dbf", "TESTE1.dbf", "TESTE1.DBF"}},
};

const char* const kAsked[] = {"TESTE1.DBF", "TESTE1.dbf", "teste1.dbf", "Teste1.Dbf"};

class CasePair : public ::testing::TestWithParam<PairCase> {
 protected:
  void SetUp() override {
    for (const std::string& name : GetParam().madeInOrder) dir_.put(name, name);
  }
  // Every entry but the one meant holds what it held.
  void expectOthersUntouched() const {
    for (const std::string& name : GetParam().madeInOrder) {
      if (name == kMeant) continue;
      EXPECT_EQ(dir_.read(name), name);
    }
  }
  const std::string kMeant = "TESTE1.DBF";
  TempFolder dir_;
};

TEST_P(CasePair, EveryLookUpAndOpenTakesTheSameFile) {
  Env* env = Env::real();
  for (const char* asked : kAsked) {
    SCOPED_TRACE(asked);
    EXPECT_EQ(env->findFile(dir_ / asked), dir_ / kMeant);
    std::uint32_t err = 0;
    auto file = env->openFile(dir_ / asked, Access::ReadOnly, Share::Shared, &err);
    ASSERT_TRUE(file);
    EXPECT_EQ(file->path(), dir_ / kMeant);
    std::string whole;
    ASSERT_TRUE(env->readWholeFile(dir_ / asked, UINT64_MAX, &whole, &err));
    EXPECT_EQ(whole, kMeant);
  }
  expectOthersUntouched();
}

TEST_P(CasePair, EveryCreateAndAppendWritesTheSameFile) {
  Env* env = Env::real();
  std::string expected = kMeant;
  for (const char* asked : kAsked) {
    SCOPED_TRACE(asked);
    std::uint32_t err = 0;
    ASSERT_TRUE(env->appendToFile(dir_ / asked, "+", &err));
    expected += "+";
    EXPECT_EQ(dir_.read(kMeant), expected);
  }
  std::uint32_t err = 0;
  auto created = env->createFile(dir_ / "teste1.dbf", &err);
  ASSERT_TRUE(created);
  EXPECT_EQ(created->path(), dir_ / kMeant);
  EXPECT_EQ(dir_.read(kMeant), "");
  expectOthersUntouched();
}

INSTANTIATE_TEST_SUITE_P(Os, CasePair, ::testing::ValuesIn(kPairs),
                         [](const auto& info) { return testsupport::caseName(info.param.label); });

// When the lowest spelling is no file (a folder, a link to nowhere), the
// file of another spelling is the one meant, for the look-up and the
// create alike.
TEST(CasePairWithoutFile, TheFileOfTheOtherSpellingIsMeant) {
  TempFolder dir;
  fs::create_directory(dir / "TESTE1.DBF");
  fs::create_symlink(dir / "nowhere", dir / "TESTE1.Dbf");
  dir.put("teste1.dbf", "the file");
  Env* env = Env::real();
  EXPECT_EQ(env->findFile(dir / "TESTE1.DBF"), dir / "teste1.dbf");
  std::uint32_t err = 0;
  auto created = env->createFile(dir / "TESTE1.DBF", &err);
  ASSERT_TRUE(created);
  EXPECT_EQ(created->path(), dir / "teste1.dbf");
  EXPECT_TRUE(fs::is_directory(dir / "TESTE1.DBF"));
  EXPECT_FALSE(fs::exists(dir / "nowhere"));
}

}  // namespace
