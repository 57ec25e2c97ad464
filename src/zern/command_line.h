// The command-line text that the platform splits by the Windows rules,
// rebuilt from the words the Linux process already received split.
#pragma once

#include <string>
#include <vector>

namespace zern {

// Joins the words with single blanks so that rt::splitCommandLine gives
// them back: a word that is empty or holds a blank is wrapped in double
// quotes. Those rules have no way to carry a double quote inside a word,
// so double quotes are left out of the words (a word never splits or runs
// into the next).
std::string joinCommandLine(const std::vector<std::string>& words);

}  // namespace zern
