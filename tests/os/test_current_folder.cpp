// Names built on the full path of the current folder. On Linux a backslash
// is a plain character of a folder name, but in a name it separates
// folders; a name that begins with the current folder's own path still
// leads back to the current folder, so the full path of "." followed by
// "\NAME" names NAME there and never a file in the folder that the
// backslash would otherwise separate. A current folder that is gone leaves
// relative names relative.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "os/env.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using os::Env;
using testsupport::TempFolder;

// Makes `folder` the current one for its lifetime.
class CurrentFolder {
 public:
  explicit CurrentFolder(const std::string& folder) : previous_(Env::real()->currentFolder()) {
    changed_ = ::chdir(folder.c_str()) == 0;
  }
  ~CurrentFolder() { (void)!::chdir(previous_.c_str()); }
  CurrentFolder(const CurrentFolder&) = delete;
  CurrentFolder& operator=(const CurrentFolder&) = delete;
  bool changed() const { return changed_; }

 private:
  std::string previous_;
  bool changed_ = false;
};

// The folder "a\b" beside "a/b", each holding its own TESTE2.DBF.
class BackslashFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_.put("a\\b/TESTE2.DBF", "the current folder's table");
    dir_.put("a/b/TESTE2.DBF", "another folder's table");
  }
  std::string current() const { return dir_ / "a\\b"; }
  TempFolder dir_;
};

TEST_F(BackslashFolder, FullPathsOfNamesInItKeepItsPathWhole) {
  CurrentFolder here(current());
  ASSERT_TRUE(here.changed());
  Env* env = Env::real();
  const std::string dot = env->fullPath(".");
  EXPECT_EQ(dot, current());
  const std::vector<std::pair<std::string, std::string>> cases = {
      {dot, current()},
      {dot + "\\TESTE2", current() + "/TESTE2"},
      {dot + "/sub\\x", current() + "/sub/x"},
      {dot + "\\..\\x", dir_ / "x"},
      {"TESTE2", current() + "/TESTE2"},
      // Only the current folder's own path is kept whole.
      {dir_ / "a\\bc\\x", dir_ / "a/bc/x"},
  };
  for (const auto& [name, full] : cases) EXPECT_EQ(env->fullPath(name), full) << name;
}

TEST_F(BackslashFolder, TheTableNamedFromTheFullPathIsTheCurrentFoldersOwn) {
  CurrentFolder here(current());
  ASSERT_TRUE(here.changed());
  Env* env = Env::real();
  const std::string table = env->fullPath(".") + "\\TESTE2.DBF";
  EXPECT_EQ(env->findFile(table), current() + "/TESTE2.DBF");
  std::string bytes;
  std::uint32_t err = 0;
  ASSERT_TRUE(env->readWholeFile(table, UINT64_MAX, &bytes, &err));
  EXPECT_EQ(bytes, "the current folder's table");

  auto made = env->createFile(env->fullPath(".") + "\\NEW.DBF", &err);
  ASSERT_TRUE(made);
  EXPECT_TRUE(fs::exists(current() + "/NEW.DBF"));
  EXPECT_FALSE(fs::exists(dir_ / "a/b/NEW.DBF"));
  EXPECT_EQ(dir_.read("a/b/TESTE2.DBF"), "another folder's table");

  // A name from the root that does not begin with the current folder
  // keeps the Windows meaning of its backslashes.
  EXPECT_EQ(env->findFile(dir_.path() + "\\a\\b\\TESTE2.DBF"), dir_ / "a/b/TESTE2.DBF");
}

TEST(GoneCurrentFolder, RelativeNamesStayRelative) {
  TempFolder dir;
  fs::create_directory(dir / "gone");
  CurrentFolder here(dir / "gone");
  ASSERT_TRUE(here.changed());
  fs::remove(dir / "gone");
  Env* env = Env::real();
  ASSERT_EQ(env->currentFolder(), "");
  const std::vector<std::pair<std::string, std::string>> cases = {
      {".", "."},
      {".\\TESTE2", "TESTE2"},
      {"sub\\..\\..\\x", "../x"},
      {"\\data\\TESTE2", "/data/TESTE2"},
  };
  for (const auto& [name, full] : cases) EXPECT_EQ(env->fullPath(name), full) << name;
}

}  // namespace
