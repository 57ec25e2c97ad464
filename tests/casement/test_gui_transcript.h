// The transcript lines ("[kind] ...") of captured standard error, without
// the platform plugin's own warnings.
#pragma once

#include <sstream>
#include <string>

inline std::string transcriptOf(const std::string& stderrText) {
  std::istringstream in(stderrText);
  std::string out, line;
  while (std::getline(in, line)) {
    if (!line.empty() && line[0] == '[') out += line + "\n";
  }
  return out;
}
