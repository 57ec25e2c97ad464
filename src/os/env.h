// The Windows-facing layer: every file and system call of the platform goes
// through one Env, so that tests can put a fault-injecting Env in its place.
// Names follow Windows rules: "\" and "/" both separate folders, and a name
// matches an existing file whatever the case of its letters. Error codes
// are Windows codes (2 not found, 3 path not found, 5 access denied, 32
// sharing violation, 112 disk full, ...).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace os {

// Windows error codes used by the platform.
enum WinError : std::uint32_t {
  ERR_OK = 0,
  ERR_FILE_NOT_FOUND = 2,
  ERR_PATH_NOT_FOUND = 3,
  ERR_TOO_MANY_OPEN_FILES = 4,
  ERR_ACCESS_DENIED = 5,
  ERR_WRITE_PROTECT = 19,
  ERR_WRITE_FAULT = 29,
  ERR_READ_FAULT = 30,
  ERR_GEN_FAILURE = 31,
  ERR_SHARING_VIOLATION = 32,
  ERR_LOCK_VIOLATION = 33,
  ERR_HANDLE_DISK_FULL = 39,
  ERR_DISK_FULL = 112,
  ERR_ALREADY_EXISTS = 183,
  ERR_FILE_TOO_LARGE = 223,
};

// Maps an errno value to its Windows code.
std::uint32_t winErrorFromErrno(int err);

enum class Share {
  Exclusive,  // no other open of the file, in this or any other process
  Shared,     // other shared opens allowed
};

enum class Access { ReadOnly, ReadWrite };

// An open file. Positional reads and writes; every call reports the Windows
// error code of a failure through *err (0 on success).
class File {
 public:
  virtual ~File() = default;
  // Reads up to n bytes at offset; *got is the count read (short at the end).
  virtual bool readAt(std::uint64_t offset, void* buf, std::size_t n,
                      std::size_t* got, std::uint32_t* err) = 0;
  // Writes n bytes at offset; *put is the count written (short on a full disk).
  virtual bool writeAt(std::uint64_t offset, const void* buf, std::size_t n,
                       std::size_t* put, std::uint32_t* err) = 0;
  virtual bool size(std::uint64_t* out, std::uint32_t* err) = 0;
  virtual bool truncate(std::uint64_t size, std::uint32_t* err) = 0;
  virtual bool sync(std::uint32_t* err) = 0;  // buffers to disk
  // Byte-range locks for shared use (advisory, between processes).
  virtual bool lockRange(std::uint64_t offset, std::uint64_t len, bool exclusive,
                         std::uint32_t* err) = 0;
  virtual bool unlockRange(std::uint64_t offset, std::uint64_t len,
                           std::uint32_t* err) = 0;
  // The path on disk.
  virtual const std::string& path() const = 0;
};

class Env {
 public:
  virtual ~Env() = default;

  // The Env in force (the real one unless a test replaced it).
  static Env* current();
  // Replaces the Env in force; nullptr restores the real one. Returns the old.
  static Env* setCurrent(Env* env);
  // The real POSIX Env.
  static Env* real();

  // Opens an existing file. An exclusive open fails with 32 while any other
  // open of it (by any process) holds it, and a shared open fails with 32
  // while an exclusive one does. Access denied (5) stays 5 here; callers
  // that report 32 for it do so themselves. Only a regular file is a file:
  // a name that a folder, a pipe, a device or a link leading to no file
  // has fails with 5 (never waiting on it). A link to a file is followed.
  virtual std::unique_ptr<File> openFile(const std::string& name, Access access,
                                         Share share, std::uint32_t* err) = 0;
  // Creates a file, replacing an existing one of that name (matched without
  // regard to case), held exclusively. A create never goes through a
  // symbolic link, not even one that leads nowhere: a name that is a link,
  // or that anything but a file has, fails with 5 and nothing is written.
  virtual std::unique_ptr<File> createFile(const std::string& name,
                                           std::uint32_t* err) = 0;
  // Opens a file for reading and writing, shared, creating it empty when no
  // file of that name exists (matched without regard to case); an existing
  // file keeps its contents. Links and names taken by anything but a file
  // fail with 5, as for a create.
  virtual std::unique_ptr<File> openOrCreateFile(const std::string& name,
                                                 std::uint32_t* err) = 0;

  // Whole-file work, made of the opens above and the File's transfers, so
  // that every Env (a fault-injecting one too) reaches it.
  // Reads all of an existing file (read-only, shared) into *out, which is
  // left as it was on a failure. A file larger than maxBytes fails with 223
  // and is not read.
  bool readWholeFile(const std::string& name, std::uint64_t maxBytes, std::string* out,
                     std::uint32_t* err);
  // Writes bytes after the end of a file, creating it when missing. A write
  // that puts less fails (112 on a full disk); what it put stays.
  bool appendToFile(const std::string& name, const std::string& bytes, std::uint32_t* err);

  // The name of an existing file that matches name without regard to case,
  // as a POSIX path; "" when none exists. Of several spellings that differ
  // only in case the lowest in byte order is the file, whatever spelling
  // the name has, so FILE, every open and every create agree on it. A name
  // from the root that begins with the current folder's path is looked up
  // in the current folder itself, even when that path holds a backslash.
  virtual std::string findFile(const std::string& name) = 0;
  virtual bool fileExists(const std::string& name) = 0;
  virtual bool removeFile(const std::string& name, std::uint32_t* err) = 0;

  // Full path of a name, as GetFullPathName makes it: relative names joined
  // to the current folder, "." and ".." folded. Separators in the result are
  // "/"; a backslash in the name counts as a separator, except inside the
  // current folder's own path at the name's start (see findFile), so the
  // full path of "." followed by "\NAME" names NAME in the current folder.
  virtual std::string fullPath(const std::string& name) = 0;
  virtual std::string currentFolder() = 0;

  // Full path of the program file (at most 255 characters).
  virtual std::string programPath() = 0;

  // SetHandleCount: asks for that many file handles; returns the count
  // available.
  virtual unsigned setHandleCount(unsigned count) = 0;

  // The local date and time.
  struct LocalTime {
    int year, month, day, hour, minute, second;
  };
  virtual LocalTime localTime() = 0;
};

// Windows-style name helpers (pure).
// Turns "\" into "/" so POSIX calls can use the name.
std::string toPosixSeparators(const std::string& name);
// True when the name has a folder part ("\", "/" or ":").
bool hasFolderPart(const std::string& name);
// The extension with its dot (".DBF"), "" when none; dots in folders ignored.
std::string extensionOf(const std::string& name);
// The name without folder and extension.
std::string baseNameOf(const std::string& name);

}  // namespace os
