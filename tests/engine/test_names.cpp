// Table names as on Windows: separators, the default extension, any case,
// the default folder and the search path.
#include "engine_fixture.h"

namespace {

using NameTest = EngineTest;

TEST_F(NameTest, OneFileWhateverTheSpelling) {
  ads_handle h = create("TESTE2.DBF", "K,C,2;");
  ASSERT_EQ(AdsAppendRecord(h), ADS_OK);
  ASSERT_EQ(set(h, "K", "ok"), ADS_OK);
  ASSERT_EQ(AdsCloseTable(h), ADS_OK);
  const std::vector<std::string> names = {
      "TESTE2",                  // no extension: ".DBF"
      "teste2.dbf",              // other case
      "Teste2",
      dir() + "\\TESTE2",        // a full path with a backslash, as TRUENAME builds it
      dir() + "/\\TESTE2",       // the root's "/" followed by "\"
      dir() + "\\.\\TESTE2.DBF",
      ".\\TESTE2",
  };
  for (const std::string& name : names) {
    ads_handle t = 0;
    ASSERT_EQ(open(name, ADS_EXCLUSIVE, &t), ADS_OK) << name;
    EXPECT_EQ(get(t, "K"), "ok") << name;
    ASSERT_EQ(AdsCloseTable(t), ADS_OK);
  }
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir()), {}), 1);
  ads_handle t = 0;
  EXPECT_EQ(open("MISSING", ADS_EXCLUSIVE, &t), ADS_E_NO_SUCH_FILE);
  EXPECT_EQ(open(dir() + "\\NOFOLDER\\TESTE2", ADS_EXCLUSIVE, &t), ADS_E_NO_SUCH_FILE);
  EXPECT_EQ(open("", ADS_EXCLUSIVE, &t), ADS_E_INVALID_ARGUMENT);
}

TEST_F(NameTest, CreateAddsTheExtensionAndReplacesAnyCase) {
  ASSERT_EQ(AdsCloseTable(create("NOEXT", "K,C,2;")), ADS_OK);
  EXPECT_TRUE(std::filesystem::exists("NOEXT.DBF"));
  std::ofstream("lower.dbf") << "old bytes";
  ads_handle h = create("LOWER.DBF", "K,C,2;");
  ASSERT_EQ(AdsCloseTable(h), ADS_OK);
  // One file of that name in any case, now a table.
  std::vector<std::string> same;
  for (const auto& entry : std::filesystem::directory_iterator(dir())) {
    std::string name = entry.path().filename().string();
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (name == "lower.dbf") same.push_back(entry.path().string());
  }
  ASSERT_EQ(same.size(), 1u);
  std::vector<unsigned char> bytes = fileBytes(same[0]);
  ASSERT_EQ(bytes.size(), 67u);
  EXPECT_EQ(bytes[0], 0x03);
  EXPECT_EQ(open("Lower", ADS_EXCLUSIVE, &h), ADS_OK);
}

TEST_F(NameTest, DefaultFolderThenSearchPath) {
  std::filesystem::create_directories("data");
  std::filesystem::create_directories("more");
  ASSERT_EQ(AdsSetDefault((dir() + "\\data").c_str()), ADS_OK);
  ASSERT_EQ(AdsCloseTable(create("A", "K,C,2;")), ADS_OK);
  EXPECT_TRUE(std::filesystem::exists("data/A.DBF"));

  ASSERT_EQ(AdsSetDefault(""), ADS_OK);
  ASSERT_EQ(AdsCloseTable(create("more/B", "K,C,2;")), ADS_OK);
  ads_handle h = 0;
  EXPECT_EQ(open("B", ADS_EXCLUSIVE, &h), ADS_E_NO_SUCH_FILE);
  ASSERT_EQ(AdsSetSearchPath("nowhere;data,more"), ADS_OK);
  ASSERT_EQ(open("B", ADS_EXCLUSIVE, &h), ADS_OK);
  ASSERT_EQ(AdsCloseTable(h), ADS_OK);
  ASSERT_EQ(open("a", ADS_EXCLUSIVE, &h), ADS_OK);
  ASSERT_EQ(AdsCloseTable(h), ADS_OK);
  // A relative default folder counts from the current folder.
  ASSERT_EQ(AdsSetDefault("more"), ADS_OK);
  ASSERT_EQ(AdsCloseTable(create("C", "K,C,2;")), ADS_OK);
  EXPECT_TRUE(std::filesystem::exists("more/C.DBF"));
  EXPECT_FALSE(std::filesystem::exists("C.DBF"));
}

}  // namespace
