// Case-insensitive look-up of names on a case-sensitive file system. Of
// several spellings that differ only in case, the lowest in byte order is
// taken, whatever spelling was asked for and in whatever order the folder
// lists its entries.
#include "os/name_lookup.h"

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "os/env.h"

namespace os {

namespace {

enum class EntryKind { Folder, File };

// What the entry at path is, links followed.
bool isKind(const std::string& path, EntryKind kind) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return false;
  return kind == EntryKind::Folder ? S_ISDIR(st.st_mode) : S_ISREG(st.st_mode);
}

// The names in folder that equal leaf without regard to case, in byte
// order. A folder that cannot be listed (searchable but not readable)
// shows only the exact spelling, when something has it.
std::vector<std::string> spellingsOf(const std::string& folder, const std::string& leaf) {
  std::vector<std::string> names;
  std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(folder.empty() ? "." : folder.c_str()),
                                          &::closedir);
  if (!dir) {
    struct stat st;
    if (::lstat(joinPosix(folder, leaf).c_str(), &st) == 0) names.push_back(leaf);
    return names;
  }
  while (const dirent* entry = ::readdir(dir.get())) {
    if (::strcasecmp(entry->d_name, leaf.c_str()) == 0) names.emplace_back(entry->d_name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::string matchFolder(const std::string& folder, const std::string& leaf) {
  for (const std::string& name : spellingsOf(folder, leaf)) {
    const std::string path = joinPosix(folder, name);
    if (isKind(path, EntryKind::Folder)) return path;
  }
  return "";
}

bool isSeparator(char c) { return c == '\\' || c == '/'; }

}  // namespace

PosixName toPosixName(const std::string& name, const std::string& currentFolder) {
  const std::size_t n = currentFolder.size();
  const bool inCurrent = n > 1 && name.compare(0, n, currentFolder) == 0 &&
                         (name.size() == n || isSeparator(name[n]));
  if (!inCurrent) return {"", toPosixSeparators(name)};
  const std::size_t restStart = name.find_first_not_of("\\/", n);
  return {currentFolder,
          restStart == std::string::npos ? "" : toPosixSeparators(name.substr(restStart))};
}

SplitName splitPosixName(const std::string& posixName) {
  const std::size_t slash = posixName.rfind('/');
  if (slash == std::string::npos) return {"", posixName};
  return {slash == 0 ? "/" : posixName.substr(0, slash), posixName.substr(slash + 1)};
}

std::vector<std::string> componentsOf(const std::string& posixName) {
  std::vector<std::string> parts;
  std::size_t pos = 0;
  while (pos <= posixName.size()) {
    std::size_t end = posixName.find('/', pos);
    if (end == std::string::npos) end = posixName.size();
    if (end > pos) parts.push_back(posixName.substr(pos, end - pos));
    pos = end + 1;
  }
  return parts;
}

std::string joinPosix(const std::string& folder, const std::string& leaf) {
  if (folder.empty()) return leaf;
  if (folder.back() == '/') return folder + leaf;
  return folder + "/" + leaf;
}

std::optional<std::string> resolveFolder(const std::string& start,
                                         const std::string& posixFolder) {
  std::string resolved = !posixFolder.empty() && posixFolder.front() == '/' ? "/" : start;
  for (const std::string& part : componentsOf(posixFolder)) {
    if (part == "." || part == "..") {
      resolved = joinPosix(resolved, part);
      continue;
    }
    const std::string match = matchFolder(resolved, part);
    if (match.empty()) return std::nullopt;
    resolved = match;
  }
  return resolved;
}

FileMatch matchFileInFolder(const std::string& folder, const std::string& leaf) {
  FileMatch found;
  if (leaf.empty()) return found;
  for (const std::string& name : spellingsOf(folder, leaf)) {
    const std::string path = joinPosix(folder, name);
    if (isKind(path, EntryKind::File)) return {path, false};
    found.takenByOther = true;
  }
  return found;
}

}  // namespace os
