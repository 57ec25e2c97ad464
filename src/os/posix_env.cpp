// The real Env on Linux: Windows name rules over a POSIX file system.
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <ctime>
#include <optional>
#include <vector>

#include "os/env.h"
#include "os/name_lookup.h"
#include "os/posix_file.h"

namespace os {

namespace {

void setErr(std::uint32_t* err, std::uint32_t code) {
  if (err) *err = code;
}

// The current folder as the system gives it; "" when it cannot (a folder
// removed while it was the current one).
std::string workingFolder() {
  std::vector<char> buf(PATH_MAX);
  while (::getcwd(buf.data(), buf.size()) == nullptr) {
    if (errno != ERANGE) return "";
    buf.resize(buf.size() * 2);
  }
  return buf.data();
}

// A name in POSIX terms; only a name from the root can begin with the
// current folder's path, so only then is the system asked for it.
PosixName posixNameOf(const std::string& name) {
  const bool fromRoot = !name.empty() && (name.front() == '/' || name.front() == '\\');
  return toPosixName(name, fromRoot ? workingFolder() : std::string());
}

// Where an existing file of a name is, or why there is none.
struct Lookup {
  std::string path;                   // "" when not found
  std::optional<std::string> folder;  // nullopt when the folder is missing
  std::string leaf;
  bool takenByOther = false;          // the name is something's that is no file
};

Lookup lookUp(const std::string& name) {
  const PosixName posix = posixNameOf(name);
  const SplitName split = splitPosixName(posix.rest);
  Lookup found;
  found.leaf = split.leaf;
  found.folder = resolveFolder(posix.start, split.folder);
  if (found.folder) {
    const FileMatch match = matchFileInFolder(*found.folder, split.leaf);
    found.path = match.path;
    found.takenByOther = match.takenByOther;
  }
  return found;
}

// A name that is a folder's own ("dir\") or that something else than a
// file has: a folder, a link that leads to no file, a device, a pipe.
bool namesNoFile(const Lookup& l) { return l.leaf.empty() || l.takenByOther; }

// Why a name means no file: its folder is missing (3), the name is not a
// file's (5, as Windows answers for a folder), or nothing has it (2).
std::uint32_t noFileCode(const Lookup& l) {
  if (!l.folder) return ERR_PATH_NOT_FOUND;
  return namesNoFile(l) ? ERR_ACCESS_DENIED : ERR_FILE_NOT_FOUND;
}

// Where a create makes its file: over the existing file of any case, else
// the name in its (existing) folder. nullopt with the code when the folder
// is missing, or the name is a folder's or taken by anything else that is
// no file: a dangling link is not a missing file, and a create never goes
// through one.
std::optional<std::string> pathToCreate(const std::string& name, std::uint32_t* err) {
  const Lookup l = lookUp(name);
  if (!l.folder) {
    setErr(err, ERR_PATH_NOT_FOUND);
    return std::nullopt;
  }
  if (namesNoFile(l)) {
    setErr(err, ERR_ACCESS_DENIED);
    return std::nullopt;
  }
  return l.path.empty() ? joinPosix(*l.folder, l.leaf) : l.path;
}

class PosixEnv : public Env {
 public:
  std::unique_ptr<File> openFile(const std::string& name, Access access, Share share,
                                 std::uint32_t* err) override {
    const Lookup l = lookUp(name);
    if (l.path.empty()) {
      setErr(err, noFileCode(l));
      return nullptr;
    }
    const int flags = access == Access::ReadOnly ? O_RDONLY : O_RDWR;
    return openLockedFile(l.path, flags, share, false, err);
  }

  std::unique_ptr<File> createFile(const std::string& name, std::uint32_t* err) override {
    const std::optional<std::string> path = pathToCreate(name, err);
    if (!path) return nullptr;
    return openLockedFile(*path, O_RDWR | O_CREAT | O_NOFOLLOW, Share::Exclusive, true, err);
  }

  std::unique_ptr<File> openOrCreateFile(const std::string& name, std::uint32_t* err) override {
    const std::optional<std::string> path = pathToCreate(name, err);
    if (!path) return nullptr;
    return openLockedFile(*path, O_RDWR | O_CREAT | O_NOFOLLOW, Share::Shared, false, err);
  }

  std::string findFile(const std::string& name) override { return lookUp(name).path; }

  bool fileExists(const std::string& name) override { return !findFile(name).empty(); }

  // As DeleteFile: a file that any open holds is not removed (32).
  bool removeFile(const std::string& name, std::uint32_t* err) override {
    const Lookup l = lookUp(name);
    if (l.path.empty()) {
      setErr(err, noFileCode(l));
      return false;
    }
    if (fileIsHeld(l.path)) {
      setErr(err, ERR_SHARING_VIOLATION);
      return false;
    }
    if (::unlink(l.path.c_str()) != 0) {
      setErr(err, winErrorFromErrno(errno));
      return false;
    }
    setErr(err, ERR_OK);
    return true;
  }

  // The name joined to the current folder (unless it starts at the root)
  // with "." and ".." folded. When the current folder cannot be had, a
  // relative name stays relative, so that it still means the current
  // folder rather than one named from the root.
  std::string fullPath(const std::string& name) override {
    if (name.empty()) return "";
    const std::string current = workingFolder();
    const PosixName posix = toPosixName(name, current);
    const bool fromRoot = !posix.rest.empty() && posix.rest.front() == '/';
    const std::string base = fromRoot ? "" : posix.start.empty() ? current : posix.start;
    const bool relative = !fromRoot && base.empty();
    const std::string joined = base.empty() ? posix.rest : base + "/" + posix.rest;
    std::vector<std::string> parts;
    for (const std::string& part : componentsOf(joined)) {
      if (part == ".") continue;
      if (part == ".." && !parts.empty() && parts.back() != "..") {
        parts.pop_back();
      } else if (part != ".." || relative) {
        parts.push_back(part);
      }
    }
    std::string out;
    for (const std::string& part : parts) out += (out.empty() && relative ? "" : "/") + part;
    if (out.empty()) return relative ? "." : "/";
    const char last = name.back();
    if (last == '/' || last == '\\') out += "/";  // "dir\" keeps its separator
    return out;
  }

  std::string currentFolder() override { return workingFolder(); }

  std::string programPath() override {
    char buf[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf);
    if (n <= 0) return "";
    return std::string(buf, static_cast<std::size_t>(n)).substr(0, 255);
  }

  unsigned setHandleCount(unsigned count) override {
    struct rlimit rl;
    if (::getrlimit(RLIMIT_NOFILE, &rl) != 0) return 0;
    if (rl.rlim_cur != RLIM_INFINITY && rl.rlim_cur < count) {
      rl.rlim_cur = rl.rlim_max == RLIM_INFINITY ? count : std::min<rlim_t>(count, rl.rlim_max);
      ::setrlimit(RLIMIT_NOFILE, &rl);
      ::getrlimit(RLIMIT_NOFILE, &rl);
    }
    if (rl.rlim_cur == RLIM_INFINITY || rl.rlim_cur > UINT_MAX) return UINT_MAX;
    return static_cast<unsigned>(rl.rlim_cur);
  }

  LocalTime localTime() override {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    ::localtime_r(&now, &tm);
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
  }
};

std::atomic<Env*>& replacement() {
  static std::atomic<Env*> env{nullptr};
  return env;
}

}  // namespace

Env* Env::real() {
  static Env* env = new PosixEnv;  // never destroyed: used until the process ends
  return env;
}

Env* Env::current() {
  Env* env = replacement().load();
  return env ? env : real();
}

Env* Env::setCurrent(Env* env) {
  Env* old = current();
  replacement().store(env);
  return old;
}

}  // namespace os
