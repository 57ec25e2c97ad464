/*
 * Checks that Env::fullPath resolves a name against the current folder, taking both "/" and "\" as
 * separators, folding "." and "..", merging doubled separators, keeping a trailing separator, and
 * stopping ".." at the root. The helper switches the current folder, resolves every name, and
 * switches back before comparing.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include "os/env.h"
#include "support/temp_folder.h"

namespace {

using testsupport::TempFolder;

// Runs the cases with the current folder set to `folder`, then restores it.
void expectFullPaths(const std::string& folder,
                     const std::vector<std::pair<std::string, std::string>>& cases) {
  os::Env* env = os::Env::real();
  const std::string before = env->currentFolder();
  // If the switch fails, the assertion ends only this helper, and no case is checked.
  ASSERT_EQ(::chdir(folder.c_str()), 0);
  std::vector<std::string> results;
  // Every name is resolved before the folder is restored, so the results depend on `folder` alone.
  for (const auto& c : cases) results.push_back(env->fullPath(c.first));
  // The folder is restored before any expectation runs, so a failed case cannot leave the test
  // process in `folder`.
  ASSERT_EQ(::chdir(before.c_str()), 0);
  for (std::size_t i = 0; i < cases.size(); ++i) {
    EXPECT_EQ(results[i], cases[i].second) << "for " << cases[i].first;
  }
}

TEST(FullPath, FoldsDotsAndTakesBothSeparators) {
  TempFolder dir;
  dir.put("a/b/x", "");
  const std::string cwd = dir.path() + "/a/b";
  const std::string parent = dir.path() + "/a";
  expectFullPaths(cwd, {
                           {".", cwd},
                           {".\\", cwd + "/"},
                           {"TESTE1", cwd + "/TESTE1"},
                           {"sub\\TESTE2.dbf", cwd + "/sub/TESTE2.dbf"},
                           {"sub/./x/../y", cwd + "/sub/y"},
                           {"..", parent},
                           {"..\\", parent + "/"},
                           {"..\\c", parent + "/c"},
                           {"a\\\\b", cwd + "/a/b"},
                           {"\\data\\TESTE2", "/data/TESTE2"},
                           {"/data/../x", "/x"},
                           {"\\..\\..", "/"},
                       });
}

// At the root the current folder is "/" itself, so a name joins it with no doubled separator, and
// ".." goes no higher than "/".
TEST(FullPath, AtTheRootTheCurrentFolderIsOneSeparator) {
  expectFullPaths("/", {
                           {".", "/"},
                           {"/", "/"},
                           {"\\", "/"},
                           {"TESTE2", "/TESTE2"},
                           {"..", "/"},
                           {".\\x\\..\\y", "/y"},
                       });
  // The name MAIN builds at the root: TRUENAME(".") + "\TESTE2".
  expectFullPaths("/", {{os::Env::real()->fullPath("/") + "\\TESTE2", "/TESTE2"}});
}

// The current folder comes back exactly as the temporary folder's path, with no "/" at its end to
// double when a name is joined.
TEST(FullPath, CurrentFolderHasNoTrailingSeparator) {
  TempFolder dir;
  os::Env* env = os::Env::real();
  const std::string before = env->currentFolder();
  ASSERT_EQ(::chdir(dir.path().c_str()), 0);
  const std::string now = env->currentFolder();
  ASSERT_EQ(::chdir(before.c_str()), 0);
  EXPECT_EQ(now, dir.path());
}

}  // namespace
