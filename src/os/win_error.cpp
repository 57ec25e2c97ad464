// errno values as the Windows error codes the platform reports.
#include <cerrno>

#include "os/env.h"

namespace os {

std::uint32_t winErrorFromErrno(int err) {
  switch (err) {
    case 0:
      return ERR_OK;
    case ENOENT:
      return ERR_FILE_NOT_FOUND;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
      return ERR_PATH_NOT_FOUND;
    case EMFILE:
    case ENFILE:
      return ERR_TOO_MANY_OPEN_FILES;
    case EACCES:
    case EPERM:
    case EISDIR:
    case ETXTBSY:
      return ERR_ACCESS_DENIED;
    case EROFS:
      return ERR_WRITE_PROTECT;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return ERR_DISK_FULL;
    case EEXIST:
      return ERR_ALREADY_EXISTS;
    case EWOULDBLOCK:  // only seen from a refused share lock
      return ERR_SHARING_VIOLATION;
    default:
      return ERR_GEN_FAILURE;
  }
}

}  // namespace os
