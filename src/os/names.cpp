// Pure helpers for Windows-style names: "\" and "/" both separate folders,
// ":" ends a drive part.
#include <string>

#include "os/env.h"

namespace os {

namespace {

bool isFolderSeparator(char c) { return c == '\\' || c == '/' || c == ':'; }

// Index just after the last folder separator (0 when there is none).
std::size_t lastComponentStart(const std::string& name) {
  for (std::size_t i = name.size(); i > 0; --i) {
    if (isFolderSeparator(name[i - 1])) return i;
  }
  return 0;
}

}  // namespace

std::string toPosixSeparators(const std::string& name) {
  std::string out = name;
  for (char& c : out) {
    if (c == '\\') c = '/';
  }
  return out;
}

bool hasFolderPart(const std::string& name) {
  return name.find_first_of("\\/:") != std::string::npos;
}

std::string extensionOf(const std::string& name) {
  const std::size_t start = lastComponentStart(name);
  const std::size_t dot = name.rfind('.');
  if (dot == std::string::npos || dot < start) return "";
  return name.substr(dot);
}

std::string baseNameOf(const std::string& name) {
  const std::string last = name.substr(lastComponentStart(name));
  return last.substr(0, last.size() - extensionOf(last).size());
}

}  // namespace os
