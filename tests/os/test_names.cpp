/*
 * Table checks of the name helpers on Windows-style names, and of the errno-to-Windows error
 * mapping.
 */
#include <gtest/gtest.h>

#include <cerrno>

#include "os/env.h"

namespace {

// posix turns every backslash into a slash. folderPart is set by any slash, backslash or colon.
// extension runs from the last dot of the final component, dot included. base is that component
// without it.
struct NameCase {
  const char* name;
  const char* posix;
  bool folderPart;
  const char* extension;
  const char* base;
};

TEST(WindowsNames, HelpersTable) {
  const NameCase cases[] = {
      {"TESTE1", "TESTE1", false, "", "TESTE1"},
      {"TESTE1.DBF", "TESTE1.DBF", false, ".DBF", "TESTE1"},
      {"C:\\data\\TESTE2", "C:/data/TESTE2", true, "", "TESTE2"},
      {"dir.x\\name", "dir.x/name", true, "", "name"},
      {"dir.x/name.dbf", "dir.x/name.dbf", true, ".dbf", "name"},
      {"a:b.cdx", "a:b.cdx", true, ".cdx", "b"},
      {"archive.tar.gz", "archive.tar.gz", false, ".gz", "archive.tar"},
      {"/\\TESTE2", "//TESTE2", true, "", "TESTE2"},
      {"folder\\", "folder/", true, "", ""},
      {"", "", false, "", ""},
  };
  for (const NameCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(os::toPosixSeparators(c.name), c.posix);
    EXPECT_EQ(os::hasFolderPart(c.name), c.folderPart);
    EXPECT_EQ(os::extensionOf(c.name), c.extension);
    EXPECT_EQ(os::baseNameOf(c.name), c.base);
  }
}

// Several errno values share a code: EACCES and EPERM both give 5, and ENOSPC and EDQUOT both give
// 112. EIO stands for a value with no entry of its own and gets ERR_GEN_FAILURE.
TEST(WindowsNames, ErrnoToWindowsCodes) {
  const std::pair<int, std::uint32_t> cases[] = {
      {0, 0},        {ENOENT, 2},     {ENOTDIR, 3}, {EMFILE, 4},     {EACCES, 5},
      {EPERM, 5},    {EROFS, 19},     {ENOSPC, 112}, {EDQUOT, 112},  {EEXIST, 183},
      {EWOULDBLOCK, 32}, {EIO, os::ERR_GEN_FAILURE},
  };
  for (const auto& [err, code] : cases) {
    SCOPED_TRACE(err);
    EXPECT_EQ(os::winErrorFromErrno(err), code);
  }
}

}  // namespace
