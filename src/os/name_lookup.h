// Finding existing files and folders the way Windows does: every component
// of a name matches without regard to case, an exact match preferred.
#pragma once

#include <optional>
#include <string>

namespace os {

// A POSIX name split at its last "/": folder ("" = the current folder,
// "/" = the root) and last component.
struct SplitName {
  std::string folder;
  std::string leaf;
};
SplitName splitPosixName(const std::string& posixName);

// folder joined with leaf by one "/" ("" folder: the leaf alone).
std::string joinPosix(const std::string& folder, const std::string& leaf);

// The existing folder that matches a POSIX folder name, each component
// without regard to case; nullopt when a component has no match.
std::optional<std::string> resolveFolder(const std::string& posixFolder);

// The existing entry of a (resolved) folder that matches leaf without regard
// to case and is not a folder; "" when none does.
std::string matchFileInFolder(const std::string& folder, const std::string& leaf);

}  // namespace os
