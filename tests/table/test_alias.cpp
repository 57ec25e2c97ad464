/*
 * Checks the alias rules of the table layer: which texts are legal aliases, how an alias is taken
 * from a file name, and how areas are found by alias. It also checks that an area refuses a bad or
 * duplicate alias. The binding tests use TableTest, whose fake driver opens only tables created
 * earlier in the same test.
 */
#include "table/table_fixture.h"

namespace {

// A letter or '_' comes first, then letters, digits or '_'. Trailing blanks are allowed, but
// leading or inner blanks, other signs, tabs and non-ASCII bytes are not.
TEST(AliasRule, Table) {
  const std::pair<const char*, bool> cases[] = {
      {"TESTE1", true},   {"teste1", true},  {"_X", true},    {"_", true},
      {"A_1_b", true},    {"TESTE1   ", true}, {"", false},   {"   ", false},
      {"1ABC", false},    {" TESTE1", false}, {"TES TE", false}, {"A-B", false},
      {"A.B", false},     {"\xc3\xa7" "A", false}, {"A\t", false},
  };
  for (const auto& [alias, valid] : cases) {
    SCOPED_TRACE(alias);
    EXPECT_EQ(tbl::isValidAlias(alias), valid);
  }
}

// The base name after the last slash or backslash loses its last extension, a-z are upper-cased
// and trailing blanks go. The result is cut to 32 characters, so 40 x's give 32 X's.
TEST(AliasFromFileName, Table) {
  const std::pair<std::string, std::string> cases[] = {
      {"TESTE1", "TESTE1"},
      {"teste1.dbf", "TESTE1"},
      {"C:\\data\\Teste2", "TESTE2"},
      {"/home/u/dir.x/mixed.Name.DBF", "MIXED.NAME"},
      {"with blank  .dbf", "WITH BLANK"},
      {"\xc3\xa7" "a.dbf", "\xc3\xa7" "A"},  // only a-z change
      {std::string(40, 'x') + ".dbf", std::string(32, 'X')},
      {"folder\\", ""},
  };
  for (const auto& [file, alias] : cases) {
    SCOPED_TRACE(file);
    EXPECT_EQ(tbl::aliasFromFileName(file), alias);
  }
}

using AliasBinding = TableTest;

TEST_F(AliasBinding, OpenUnderTheAliasOfTheFileOrTheGivenOne) {
  ASSERT_EQ(create("TESTE1.DBF"), rt::Value(true));
  ASSERT_EQ(use("TESTE1"), rt::Value(true));
  EXPECT_EQ(tbl::currentArea()->alias(), "TESTE1");
  ASSERT_EQ(use("teste1", "other_name  "), rt::Value(true));
  EXPECT_EQ(tbl::currentArea()->alias(), "OTHER_NAME");
  // Lookup gives the area number, and 0 when no area holds the alias.
  EXPECT_EQ(tbl::areaOfAlias("Other_Name"), 2);
  EXPECT_EQ(tbl::areaOfAlias("teste1 "), 1);
  EXPECT_EQ(tbl::areaOfAlias("NOPE"), 0);
  EXPECT_TRUE(raised.empty());
}

TEST_F(AliasBinding, LookUpFoldsCaseAndCutsTrailingBlanksOnly) {
  ASSERT_EQ(create("TESTE1.DBF"), rt::Value(true));
  ASSERT_EQ(use("TESTE1"), rt::Value(true));
  ASSERT_EQ(use("TESTE1", "T_2"), rt::Value(true));
  // Only trailing blanks are ignored, so a leading blank, a tab, a prefix or a longer name gives
  // 0.
  const std::pair<const char*, int> cases[] = {
      {"TESTE1", 1}, {"teste1", 1}, {"Teste1   ", 1}, {" TESTE1", 0}, {"TESTE", 0},
      {"TESTE12", 0}, {"TESTE1\t", 0}, {"t_2", 2}, {"T_2 ", 2}, {"", 0}, {"   ", 0},
  };
  for (const auto& [alias, number] : cases) {
    SCOPED_TRACE(alias);
    EXPECT_EQ(tbl::areaOfAlias(alias), number);
  }
}

TEST_F(AliasBinding, IllegalAndDuplicateAliasesFailTheOpenAndFreeTheArea) {
  ASSERT_EQ(create("TESTE1.DBF"), rt::Value(true));
  ASSERT_EQ(use("TESTE1"), rt::Value(true));
  struct Case {
    const char* alias;
    int genCode, subCode;
  };
  // 17 with 1010 marks a malformed alias, and 18 with 1011 one already in use. The operation field
  // carries the alias as given.
  const Case cases[] = {{"1BAD", 17, 1010}, {"teste1", 18, 1011}, {"A B", 17, 1010}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.alias);
    raised.clear();
    EXPECT_EQ(use("TESTE1", c.alias), rt::Value(false));
    ASSERT_EQ(raised.size(), 1u);
    expectError(raised[0], "DBCMD", c.genCode, c.subCode, c.alias, rt::EF_CANDEFAULT);
    EXPECT_EQ(tbl::openAreaNumbers(), std::vector<std::uint16_t>{1});
    // The refused open leaves area 2 current but without a table, and area 1 the only open one.
    EXPECT_EQ(tbl::currentAreaNumber(), 2);
    EXPECT_EQ(tbl::currentArea(), nullptr);
  }
  // The area that holds the alias keeps it.
  EXPECT_EQ(tbl::areaOfAlias("TESTE1"), 1);
}

}  // namespace
