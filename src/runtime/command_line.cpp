// The program's argument list: the command line split into words, and the
// platform's own "//" switches kept apart from the program's arguments.
#include <string>
#include <vector>

#include "runtime/platform.h"

namespace rt {

namespace {

constexpr std::size_t kMaxEntries = 128;  // entry 0 included

struct CommandLine {
  std::string programPath;
  std::vector<std::string> arguments;  // entries 1.. without the switches
  std::vector<std::string> switches;   // without their "//"
};

CommandLine& commandLine() {
  static CommandLine c;
  return c;
}

}  // namespace

// Only the blank separates. A double quote opens quoting anywhere in a word
// and is dropped; the closing quote is dropped and ends the word at once.
// An unclosed quote runs to the end of the text; a word that is nothing but
// an opening quote at the very end gives nothing.
std::vector<std::string> splitCommandLine(const std::string& programPath,
                                          const std::string& text) {
  std::vector<std::string> list{programPath};
  std::size_t i = 0;
  while (list.size() < kMaxEntries) {
    while (i < text.size() && text[i] == ' ') ++i;
    if (i >= text.size()) break;
    std::string word;
    bool quoted = false;
    bool ended = false;
    for (; i < text.size() && !ended; ++i) {
      const char c = text[i];
      if (c == '"') {
        if (quoted) ended = true;
        quoted = !quoted;
      } else if (c == ' ' && !quoted) {
        ended = true;
      } else {
        word += c;
      }
    }
    if (ended || !word.empty()) list.push_back(word);
  }
  return list;
}

void setCommandLine(const std::vector<std::string>& list) {
  CommandLine& c = commandLine();
  c = CommandLine{};
  if (list.empty()) return;
  c.programPath = list[0];
  for (std::size_t i = 1; i < list.size(); ++i) {
    if (list[i].rfind("//", 0) == 0)
      c.switches.push_back(list[i].substr(2));
    else
      c.arguments.push_back(list[i]);
  }
}

const std::vector<std::string>& platformSwitches() { return commandLine().switches; }

bool hasPlatformSwitch(const std::string& sw) {
  for (const std::string& s : commandLine().switches)
    if (s == sw) return true;
  return false;
}

std::string platformSwitchValue(const std::string& prefix) {
  for (const std::string& s : commandLine().switches)
    if (s.rfind(prefix, 0) == 0) return s.substr(prefix.size());
  return "";
}

const std::string& programPath() { return commandLine().programPath; }

Args programArgs() {
  Args args;
  for (const std::string& a : commandLine().arguments) args.emplace_back(a);
  return args;
}

}  // namespace rt
