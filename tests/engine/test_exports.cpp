// The engine library exports its C interface and nothing else: the
// dynamic symbols it defines are exactly the functions ace.h declares.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace {

// Collects the name of every function in the header written as ZERN_ACE_API uint32_t name(. The
// header's path comes from the build as ZERN_ACE_HEADER.
std::set<std::string> declaredInterface() {
  std::ifstream in(ZERN_ACE_HEADER);
  std::stringstream text;
  text << in.rdbuf();
  const std::string header = text.str();
  const std::regex declaration(R"(ZERN_ACE_API\s+uint32_t\s+(\w+)\s*\()");
  std::set<std::string> names;
  for (std::sregex_iterator it(header.begin(), header.end(), declaration), end; it != end; ++it)
    names.insert((*it)[1]);
  return names;
}

std::set<std::string> exportedSymbols() {
  const std::string command =
      std::string("nm -D --defined-only --format=posix '") + ZERN_ENGINE_LIBRARY + "'";
  std::set<std::string> names;
  FILE* pipe = ::popen(command.c_str(), "r");
  // If the command cannot start, the empty set fails the comparison in the test.
  if (!pipe) return names;
  char line[1024];
  while (std::fgets(line, sizeof line, pipe)) {
    std::istringstream fields(line);
    std::string name;
    fields >> name;
    names.insert(name);
  }
  ::pclose(pipe);
  return names;
}

TEST(EngineExports, TheLibraryExportsTheCInterfaceOnly) {
  const std::set<std::string> declared = declaredInterface();
  // A set this small means the header path or the pattern missed. The message names the path that
  // was read.
  ASSERT_GE(declared.size(), 49u) << "ace.h read from " << ZERN_ACE_HEADER;
  EXPECT_TRUE(declared.count("ZernEngineUseEnv"));
  // Set equality: any extra exported symbol, or any declared function not exported, fails the
  // test.
  EXPECT_EQ(exportedSymbols(), declared);
}

}  // namespace
