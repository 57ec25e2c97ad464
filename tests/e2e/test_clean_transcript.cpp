// An automated run writes only its transcript to standard error, also when
// the caller chose the offscreen Qt platform (QT_QPA_PLATFORM=offscreen in
// the environment, as every run of this suite has it): none of Qt's
// notices about the platform come between the lines, whichever dialogs
// the run shows.
#include <gmock/gmock.h>

#include <sstream>

#include "e2e/zern_fixture.h"

namespace e2e {
namespace {

using ::testing::IsSupersetOf;

struct TranscriptCase {
  const char* name;
  std::string teste1;                // the contents of TESTE1.DBF before the run; empty: none
  std::vector<std::string> actions;  // empty: the run is unattended
  int exitCode;
  std::vector<std::string> kinds;    // dialog kinds the transcript must show
};
void PrintTo(const TranscriptCase& c, std::ostream* os) { *os << c.name; }

const TranscriptCase kCases[] = {
    {"Unattended", "", {}, 0, {"msginfo", "browse"}},
    {"EveryBrowseAction",
     "",
     {"ok", "down 5", "print", "delete yes", "new", "modify AB|changed", "search", "bottom",
      "exit", "ok", "exit"},
     0,
     {"msginfo", "browse", "preview", "confirm"}},
    {"ErrorDialog", "This is a plain text file, long enough to hold a whole header.\r\n",
     {"quit"}, 1, {"error"}},
};

// The kind of a transcript line ("[kind] ..."), or empty when the line is
// not one.
std::string kindOf(const std::string& line) {
  if (line.size() < 3 || line[0] != '[') return {};
  const auto close = line.find("] ");
  return close == std::string::npos ? std::string() : line.substr(1, close - 1);
}

class CleanTranscript : public ZernTest, public ::testing::WithParamInterface<TranscriptCase> {};

TEST_P(CleanTranscript, StandardErrorHoldsOnlyTranscriptLines) {
  const TranscriptCase& c = GetParam();
  if (!c.teste1.empty()) put("TESTE1.DBF", c.teste1);
  const ProcessResult r = c.actions.empty() ? runAuto() : runScript(c.actions);
  ASSERT_FALSE(r.timedOut) << describe(r);
  EXPECT_EQ(r.exitCode, c.exitCode) << describe(r);

  std::istringstream lines(r.err);
  std::vector<std::string> kinds;
  for (std::string line; std::getline(lines, line);) {
    const std::string kind = kindOf(line);
    EXPECT_FALSE(kind.empty()) << "not a transcript line: " << line;
    kinds.push_back(kind);
  }
  EXPECT_THAT(kinds, IsSupersetOf(c.kinds)) << r.err;
}

INSTANTIATE_TEST_SUITE_P(E2e, CleanTranscript, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace e2e
