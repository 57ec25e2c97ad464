// Finding existing files and folders the way Windows does: every component
// of a name matches without regard to case. Where a folder holds several
// entries that differ only in case (which Windows cannot), the lowest in
// byte order is the one meant, capitals before small letters, whatever
// spelling was asked for: so every caller that names the file, in any case,
// reaches the same one. Only a regular file (a link to one included) counts
// as a file, and only a folder as a folder.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace os {

// A Windows name in POSIX terms: where its look-up starts and the rest,
// with "/" for every separator. A name that begins with the current
// folder's own path, followed by a separator or by nothing, starts in the
// current folder as it stands: its path may hold a backslash (a plain
// character of a folder name here), which must not become a separator, so
// that the full path of "." leads back to the current folder.
struct PosixName {
  std::string start;  // the current folder, or "" (relative to it, or rest starts at "/")
  std::string rest;
};
PosixName toPosixName(const std::string& name, const std::string& currentFolder);

// A POSIX name split at its last "/": folder ("" = the current folder,
// "/" = the root) and last component.
struct SplitName {
  std::string folder;
  std::string leaf;
};
SplitName splitPosixName(const std::string& posixName);

// The components of a POSIX name, empty ones left out.
std::vector<std::string> componentsOf(const std::string& posixName);

// folder joined with leaf by one "/" ("" folder: the leaf alone).
std::string joinPosix(const std::string& folder, const std::string& leaf);

// The existing folder that a POSIX folder name means, each component
// matched without regard to case, relative ones from `start` ("": the
// current folder); nullopt when a component has no match.
std::optional<std::string> resolveFolder(const std::string& start, const std::string& posixFolder);

// What a (resolved) folder holds under a name, matched without regard to
// case: the regular file it means ("" when none), and whether the name is
// taken by something else (a folder, a link that leads to no file, a
// device, a pipe), which no file may be created over.
struct FileMatch {
  std::string path;
  bool takenByOther = false;
};
FileMatch matchFileInFolder(const std::string& folder, const std::string& leaf);

}  // namespace os
