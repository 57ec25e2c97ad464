/*
 * Rebuilds one command line from separate words, dropping double quotes and quoting each empty or
 * blank-holding word: {"a b", ""} gives "a b" "".
 */
#include "zern/command_line.h"

namespace zern {

std::string joinCommandLine(const std::vector<std::string>& words) {
  std::string text;
  for (std::size_t i = 0; i < words.size(); ++i) {
    std::string word;
    for (char c : words[i])
      if (c != '"') word += c;
    if (i > 0) text += ' ';
    if (word.empty() || word.find(' ') != std::string::npos)
      text += '"' + word + '"';
    else
      text += word;
  }
  return text;
}

}  // namespace zern
