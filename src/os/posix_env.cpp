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

// Where an existing file of a name is, or why there is none.
struct Lookup {
  std::string path;      // "" when not found
  std::optional<std::string> folder;  // nullopt when the folder is missing
  std::string leaf;
};

Lookup lookUp(const std::string& name) {
  const SplitName split = splitPosixName(toPosixSeparators(name));
  Lookup found;
  found.leaf = split.leaf;
  found.folder = resolveFolder(split.folder);
  if (found.folder) found.path = matchFileInFolder(*found.folder, split.leaf);
  return found;
}

std::uint32_t notFoundCode(const Lookup& l) {
  return l.folder ? ERR_FILE_NOT_FOUND : ERR_PATH_NOT_FOUND;
}

// Where a file of that name is made or found for a create: the existing
// file of any case, else the name in its (existing) folder; nullopt with
// the code when the folder is missing or the name is a folder's.
std::optional<std::string> pathToCreate(const std::string& name, std::uint32_t* err) {
  const Lookup l = lookUp(name);
  if (!l.folder) {
    setErr(err, ERR_PATH_NOT_FOUND);
    return std::nullopt;
  }
  if (l.leaf.empty()) {
    setErr(err, ERR_ACCESS_DENIED);  // a folder name, not a file name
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
      setErr(err, notFoundCode(l));
      return nullptr;
    }
    const int flags = access == Access::ReadOnly ? O_RDONLY : O_RDWR;
    return openLockedFile(l.path, flags, share, false, err);
  }

  std::unique_ptr<File> createFile(const std::string& name, std::uint32_t* err) override {
    const std::optional<std::string> path = pathToCreate(name, err);
    if (!path) return nullptr;
    return openLockedFile(*path, O_RDWR | O_CREAT, Share::Exclusive, true, err);
  }

  std::unique_ptr<File> openOrCreateFile(const std::string& name, std::uint32_t* err) override {
    const std::optional<std::string> path = pathToCreate(name, err);
    if (!path) return nullptr;
    return openLockedFile(*path, O_RDWR | O_CREAT, Share::Shared, false, err);
  }

  std::string findFile(const std::string& name) override { return lookUp(name).path; }

  bool fileExists(const std::string& name) override { return !findFile(name).empty(); }

  // As DeleteFile: a file that any open holds is not removed (32).
  bool removeFile(const std::string& name, std::uint32_t* err) override {
    const Lookup l = lookUp(name);
    if (l.path.empty()) {
      setErr(err, notFoundCode(l));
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

  std::string fullPath(const std::string& name) override {
    if (name.empty()) return "";
    const std::string posix = toPosixSeparators(name);
    const std::string joined = posix.front() == '/' ? posix : currentFolder() + "/" + posix;
    std::vector<std::string> parts;
    std::size_t pos = 0;
    while (pos <= joined.size()) {
      std::size_t end = joined.find('/', pos);
      if (end == std::string::npos) end = joined.size();
      const std::string part = joined.substr(pos, end - pos);
      pos = end + 1;
      if (part.empty() || part == ".") continue;
      if (part == "..") {
        if (!parts.empty()) parts.pop_back();
        continue;
      }
      parts.push_back(part);
    }
    std::string out;
    for (const std::string& part : parts) out += "/" + part;
    if (out.empty()) return "/";
    if (posix.back() == '/') out += "/";  // "dir\" keeps its separator
    return out;
  }

  std::string currentFolder() override {
    std::vector<char> buf(PATH_MAX);
    while (::getcwd(buf.data(), buf.size()) == nullptr) {
      if (errno != ERANGE) return "";
      buf.resize(buf.size() * 2);
    }
    return buf.data();
  }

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
