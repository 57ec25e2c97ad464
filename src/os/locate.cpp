// Where a table file name reaches the operating system.
#include "os/locate.h"

#include <vector>

namespace os {

namespace {

// Strips only spaces, not tabs; a folder of nothing but spaces becomes "" and is then dropped.
std::string trimBlanks(const std::string& s) {
  const std::size_t first = s.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

// A folder joined with a name, with the separator the folder already uses
// ("\" unless it uses only "/").
std::string inFolder(const std::string& folder, const std::string& name) {
  // With no default folder the bare name is used, relative to the current folder.
  if (folder.empty()) return name;
  const char last = folder.back();
  // A folder ending in a separator or a drive colon takes the name directly: "C:" gives
  // "C:ORDERS.DBF".
  if (last == '\\' || last == '/' || last == ':') return folder + name;
  // "data/tables" gives "data/tables/X.DBF"; "C:\DATA" and any mix of both separators use "\".
  const bool slashOnly = folder.find('/') != std::string::npos &&
                         folder.find('\\') == std::string::npos;
  return folder + (slashOnly ? "/" : "\\") + name;
}

// Splits on ";" or ","; empty pieces are skipped, so "a;;b," gives a and b.
std::vector<std::string> searchFolders(const std::string& searchPath) {
  std::vector<std::string> folders;
  std::size_t pos = 0;
  // The "<=" lets the piece after the last separator be read; the final pass, with pos past the
  // end, adds nothing.
  while (pos <= searchPath.size()) {
    std::size_t end = searchPath.find_first_of(";,", pos);
    if (end == std::string::npos) end = searchPath.size();
    const std::string folder = trimBlanks(searchPath.substr(pos, end - pos));
    if (!folder.empty()) folders.push_back(folder);
    pos = end + 1;
  }
  return folders;
}

}  // namespace

std::string locateTableFile(const std::string& name, const std::string& extension,
                            bool addExtension, const std::string& defaultFolder,
                            const std::string& searchPath, Env* env) {
  // A name that has a folder part is returned as given, without any check that the file exists.
  std::string file = name;
  if (addExtension && extensionOf(file).empty()) file += extension;
  if (hasFolderPart(file)) return file;

  const std::string inDefault = inFolder(defaultFolder, file);
  if (env->fileExists(inDefault)) return inDefault;
  for (const std::string& folder : searchFolders(searchPath)) {
    const std::string candidate = inFolder(folder, file);
    if (env->fileExists(candidate)) return candidate;
  }
  // When no folder holds the file, the default folder's path is returned, so a later open or
  // create reports against it.
  return inDefault;
}

}  // namespace os
