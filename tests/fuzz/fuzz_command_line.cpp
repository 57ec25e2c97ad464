// Fuzz target: the command-line splitter. Whatever the text, entry 0 is the
// program path, there are at most 128 entries and no entry holds a double
// quote; a text without quotes splits exactly at its blanks.
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_check.h"
#include "runtime/platform.h"

using fuzz::check;

namespace {

// The words of a text without quotes: the runs of non-blank bytes.
std::vector<std::string> blankSeparatedWords(const std::string& text) {
  std::vector<std::string> words;
  std::size_t i = 0;
  while ((i = text.find_first_not_of(' ', i)) != std::string::npos) {
    const std::size_t end = text.find(' ', i);
    words.push_back(text.substr(i, end == std::string::npos ? std::string::npos : end - i));
    i = end;
  }
  return words;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::string program = "C:\\ZERN\\ZERN.EXE";
  const auto list = rt::splitCommandLine(program, text);
  check(!list.empty() && list.front() == program, "entry 0 is the program path");
  check(list.size() <= 128, "at most 128 entries");
  for (std::size_t i = 1; i < list.size(); ++i)
    check(list[i].find('"') == std::string::npos, "quotes are dropped");
  if (text.find('"') == std::string::npos) {
    std::vector<std::string> words = blankSeparatedWords(text);
    if (words.size() > 127) words.resize(127);
    check(std::vector<std::string>(list.begin() + 1, list.end()) == words,
          "a text without quotes splits at its blanks");
  }
  return 0;
}
