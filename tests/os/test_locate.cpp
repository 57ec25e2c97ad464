/*
 * Checks how os::locateTableFile turns a table name into a path. The extension is added only when
 * asked for and when the name has none. Lookup ignores case, but the result keeps the spelling
 * asked for. The default folder is searched first, then each folder of the search path, with the
 * default folder as the fallback. A name that has its own folder part is returned as written.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include "os/locate.h"
#include "support/temp_folder.h"

namespace {

using testsupport::TempFolder;

TEST(LocateTableFile, ExtensionFolderPartAndSearchOrder) {
  TempFolder dir;
  dir.put("def/only_default.dbf", "");
  dir.put("def/BOTH.DBF", "");
  dir.put("p1/both.dbf", "");
  dir.put("p1/in_path.dbf", "");
  dir.put("p2/In_Path2.dbf", "");
  dir.put("cur/here.dbf", "");
  const std::string def = dir / "def";
  const std::string p1 = dir / "p1";
  const std::string p2 = dir / "p2";
  const std::string path = p1 + "; " + p2;
  os::Env* env = os::Env::real();

  struct Case {
    const char* name;
    bool addExtension;
    std::string defaultFolder, searchPath, expected;
  };
  const Case cases[] = {
      // A name with an extension keeps it; one without gets the driver's.
      {"ONLY_DEFAULT", true, def, path, def + "/ONLY_DEFAULT.dbf"},
      {"only_default.DBF", true, def, path, def + "/only_default.DBF"},
      {"only_default", false, def, path, def + "/only_default"},
      // The default folder wins over the search path.
      {"both", true, def, path, def + "/both.dbf"},
      // Then each folder of the search path in order; "," separates too.
      {"IN_PATH", true, def, path, p1 + "/IN_PATH.dbf"},
      {"in_path2", true, def, p1 + "," + p2, p2 + "/in_path2.dbf"},
      // Found nowhere: the default folder.
      {"NEW", true, def, path, def + "/NEW.dbf"},
      {"NEW", true, "", path, "NEW.dbf"},
      // A folder part is used as written.
      {"x\\NEW", true, def, path, "x\\NEW.dbf"},
      {"C:NEW", true, def, path, "C:NEW.dbf"},
      {"/abs/NEW.DBF", true, def, path, "/abs/NEW.DBF"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The arguments are the name, the extension, whether to add it, the default folder, the search
    // path, and the Env used for lookups.
    EXPECT_EQ(os::locateTableFile(c.name, ".dbf", c.addExtension, c.defaultFolder,
                                  c.searchPath, env),
              c.expected);
  }
}

TEST(LocateTableFile, BackslashFolderGetsBackslashAndEmptyDefaultIsTheCurrentFolder) {
  TempFolder dir;
  dir.put("cur/HERE.dbf", "");
  dir.put("p/there.dbf", "");
  os::Env* env = os::Env::real();
  const std::string before = env->currentFolder();
  // The cwd is changed so that an empty default folder means cur; all results are taken before the
  // cwd is restored, so a failed EXPECT cannot leave the process elsewhere.
  ASSERT_EQ(::chdir((dir / "cur").c_str()), 0);
  const std::string inCurrent = os::locateTableFile("here", ".dbf", true, "", "..\\p", env);
  const std::string inPath = os::locateTableFile("there", ".dbf", true, "", "..\\p", env);
  // Both folders end in a backslash; the result shows the separator is not doubled, and a default
  // folder that does not exist falls through to the search path.
  const std::string withSeparator =
      os::locateTableFile("there", ".dbf", true, "..\\nothing\\", "..\\p\\", env);
  ASSERT_EQ(::chdir(before.c_str()), 0);
  EXPECT_EQ(inCurrent, "here.dbf");
  EXPECT_EQ(inPath, "..\\p\\there.dbf");
  EXPECT_EQ(withSeparator, "..\\p\\there.dbf");
}

}  // namespace
