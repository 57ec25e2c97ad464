// Case-insensitive look-up of names on a case-sensitive file system. An
// exact spelling wins; among several spellings that differ only in case the
// lowest in byte order is taken, so the answer does not depend on the order
// in which the folder lists its entries.
#include "os/name_lookup.h"

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>

#include <memory>
#include <vector>

namespace os {

namespace {

enum class EntryKind { Folder, File };

bool isKind(const std::string& path, EntryKind kind) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return false;
  return S_ISDIR(st.st_mode) == (kind == EntryKind::Folder);
}

// Exact spelling first, else the lowest spelling that matches in any case.
std::string matchEntry(const std::string& folder, const std::string& leaf, EntryKind kind) {
  if (leaf.empty()) return "";
  const std::string exact = joinPosix(folder, leaf);
  if (isKind(exact, kind)) return exact;

  std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(folder.empty() ? "." : folder.c_str()),
                                          &::closedir);
  if (!dir) return "";
  std::string best;
  while (const dirent* entry = ::readdir(dir.get())) {
    const std::string name = entry->d_name;
    if (::strcasecmp(name.c_str(), leaf.c_str()) != 0) continue;
    if (!best.empty() && name >= best) continue;
    if (isKind(joinPosix(folder, name), kind)) best = name;
  }
  return best.empty() ? "" : joinPosix(folder, best);
}

}  // namespace

SplitName splitPosixName(const std::string& posixName) {
  const std::size_t slash = posixName.rfind('/');
  if (slash == std::string::npos) return {"", posixName};
  return {slash == 0 ? "/" : posixName.substr(0, slash), posixName.substr(slash + 1)};
}

std::string joinPosix(const std::string& folder, const std::string& leaf) {
  if (folder.empty()) return leaf;
  if (folder.back() == '/') return folder + leaf;
  return folder + "/" + leaf;
}

std::optional<std::string> resolveFolder(const std::string& posixFolder) {
  if (posixFolder.empty()) return std::string();
  std::string resolved = posixFolder.front() == '/' ? "/" : "";
  std::size_t pos = 0;
  while (pos <= posixFolder.size()) {
    std::size_t end = posixFolder.find('/', pos);
    if (end == std::string::npos) end = posixFolder.size();
    const std::string part = posixFolder.substr(pos, end - pos);
    pos = end + 1;
    if (part.empty()) continue;
    if (part == "." || part == "..") {
      resolved = joinPosix(resolved, part);
      continue;
    }
    const std::string match = matchEntry(resolved, part, EntryKind::Folder);
    if (match.empty()) return std::nullopt;
    resolved = match;
  }
  return resolved;
}

std::string matchFileInFolder(const std::string& folder, const std::string& leaf) {
  return matchEntry(folder, leaf, EntryKind::File);
}

}  // namespace os
