// Windows sharing on POSIX.
//
// Every open of a file takes a flock(2) lock on its own open file
// description: LOCK_EX|LOCK_NB for an exclusive open, LOCK_SH|LOCK_NB for a
// shared one. flock locks belong to the open file description, not to the
// process, so a second open of the same file conflicts whether it comes
// from another process or from this one, as a second CreateFile does on
// Windows; a conflict is error 32 (sharing violation). The lock lives as
// long as the descriptor: closing the File releases it, and O_CLOEXEC keeps
// programs started from this one from inheriting it. Byte-range locks for
// shared use are OFD locks (fcntl F_OFD_SETLK), also per open file
// description and independent of the flock share lock on Linux.
#include "os/posix_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace os {

namespace {

void setErr(std::uint32_t* err, std::uint32_t code) {
  if (err) *err = code;
}

// The code of a failed transfer: an unmapped errno is a read or write fault.
std::uint32_t transferError(int e, std::uint32_t fault) {
  const std::uint32_t code = winErrorFromErrno(e);
  return code == ERR_GEN_FAILURE ? fault : code;
}

class PosixFile : public File {
 public:
  PosixFile(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}
  ~PosixFile() override { ::close(fd_); }
  PosixFile(const PosixFile&) = delete;
  PosixFile& operator=(const PosixFile&) = delete;

  bool readAt(std::uint64_t offset, void* buf, std::size_t n, std::size_t* got,
              std::uint32_t* err) override {
    std::size_t done = 0;
    auto* out = static_cast<char*>(buf);
    bool ok = true;
    while (done < n) {
      const ssize_t r = ::pread(fd_, out + done, n - done, static_cast<off_t>(offset + done));
      if (r < 0 && errno == EINTR) continue;
      if (r < 0) {
        setErr(err, transferError(errno, ERR_READ_FAULT));
        ok = false;
        break;
      }
      if (r == 0) break;  // end of file: a short count, no error
      done += static_cast<std::size_t>(r);
    }
    if (got) *got = done;
    if (ok) setErr(err, ERR_OK);
    return ok;
  }

  bool writeAt(std::uint64_t offset, const void* buf, std::size_t n, std::size_t* put,
               std::uint32_t* err) override {
    std::size_t done = 0;
    const auto* in = static_cast<const char*>(buf);
    bool ok = true;
    while (done < n) {
      const ssize_t w = ::pwrite(fd_, in + done, n - done, static_cast<off_t>(offset + done));
      if (w < 0 && errno == EINTR) continue;
      if (w <= 0) {  // a write that moves nothing means a full disk
        setErr(err, w == 0 ? ERR_DISK_FULL : transferError(errno, ERR_WRITE_FAULT));
        ok = false;
        break;
      }
      done += static_cast<std::size_t>(w);
    }
    if (put) *put = done;
    if (ok) setErr(err, ERR_OK);
    return ok;
  }

  bool size(std::uint64_t* out, std::uint32_t* err) override {
    struct stat st;
    if (::fstat(fd_, &st) != 0) return fail(err, ERR_READ_FAULT);
    *out = static_cast<std::uint64_t>(st.st_size);
    setErr(err, ERR_OK);
    return true;
  }

  bool truncate(std::uint64_t size, std::uint32_t* err) override {
    int r;
    do {
      r = ::ftruncate(fd_, static_cast<off_t>(size));
    } while (r != 0 && errno == EINTR);
    if (r != 0) return fail(err, ERR_WRITE_FAULT);
    setErr(err, ERR_OK);
    return true;
  }

  bool sync(std::uint32_t* err) override {
    if (::fsync(fd_) != 0) return fail(err, ERR_WRITE_FAULT);
    setErr(err, ERR_OK);
    return true;
  }

  bool lockRange(std::uint64_t offset, std::uint64_t len, bool exclusive,
                 std::uint32_t* err) override {
    return setRangeLock(offset, len, exclusive ? F_WRLCK : F_RDLCK, err);
  }

  bool unlockRange(std::uint64_t offset, std::uint64_t len, std::uint32_t* err) override {
    return setRangeLock(offset, len, F_UNLCK, err);
  }

  const std::string& path() const override { return path_; }

 private:
  bool fail(std::uint32_t* err, std::uint32_t fault) {
    setErr(err, transferError(errno, fault));
    return false;
  }

  // A zero-length range locks nothing (fcntl would read it as "to the end").
  bool setRangeLock(std::uint64_t offset, std::uint64_t len, short type, std::uint32_t* err) {
    if (len == 0) {
      setErr(err, ERR_OK);
      return true;
    }
    struct flock fl = {};
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    fl.l_start = static_cast<off_t>(offset);
    fl.l_len = static_cast<off_t>(len);
    int r;
    do {
      r = ::fcntl(fd_, F_OFD_SETLK, &fl);
    } while (r != 0 && errno == EINTR);
    if (r == 0) {
      setErr(err, ERR_OK);
      return true;
    }
    if (errno == EAGAIN || errno == EACCES) {
      setErr(err, ERR_LOCK_VIOLATION);
    } else if (errno == EBADF) {  // a write lock on a file opened read-only
      setErr(err, ERR_ACCESS_DENIED);
    } else {
      setErr(err, winErrorFromErrno(errno));
    }
    return false;
  }

  int fd_;
  std::string path_;
};

int openRetryingEintr(const std::string& path, int flags) {
  int fd;
  do {
    fd = ::open(path.c_str(), flags | O_CLOEXEC, 0666);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

int flockRetryingEintr(int fd, int op) {
  int r;
  do {
    r = ::flock(fd, op);
  } while (r != 0 && errno == EINTR);
  return r;
}

}  // namespace

std::unique_ptr<File> openLockedFile(const std::string& path, int flags, Share share,
                                     bool truncateAfterLock, std::uint32_t* err) {
  // Non-blocking, so that a pipe without a writer cannot hold the open up;
  // anything but a regular file is then turned away before it is used.
  const int fd = openRetryingEintr(path, flags | O_NONBLOCK);
  if (fd < 0) {
    const bool refusedLink = (flags & O_NOFOLLOW) && errno == ELOOP;
    setErr(err, refusedLink ? ERR_ACCESS_DENIED : winErrorFromErrno(errno));
    return nullptr;
  }
  struct stat st;
  const int statusFlags = ::fcntl(fd, F_GETFL);
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || statusFlags < 0 ||
      ::fcntl(fd, F_SETFL, statusFlags & ~O_NONBLOCK) != 0) {
    ::close(fd);
    setErr(err, ERR_ACCESS_DENIED);
    return nullptr;
  }
  const int op = (share == Share::Exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB;
  if (flockRetryingEintr(fd, op) != 0) {
    const int e = errno;
    ::close(fd);
    setErr(err, e == EWOULDBLOCK ? ERR_SHARING_VIOLATION : winErrorFromErrno(e));
    return nullptr;
  }
  auto file = std::make_unique<PosixFile>(fd, path);
  if (truncateAfterLock && !file->truncate(0, err)) return nullptr;
  setErr(err, ERR_OK);
  return file;
}

bool fileIsHeld(const std::string& path) {
  const int fd = openRetryingEintr(path, O_RDONLY | O_NONBLOCK);
  if (fd < 0) return false;
  const bool held = flockRetryingEintr(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
  ::close(fd);
  return held;
}

}  // namespace os
