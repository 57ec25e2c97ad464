// The real file of the POSIX Env.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "os/env.h"

namespace os {

// Opens path with the open(2) flags (O_CLOEXEC is added), then takes the
// share lock of `share`; a refused lock is error 32 and the file is closed
// again. Only a regular file is opened: anything else (a pipe, a device, a
// folder) is refused with 5 without waiting for it, and so is a link where
// the flags hold O_NOFOLLOW. With truncateAfterLock the file is emptied only once the lock is
// held, so a file that another open holds is never cut.
std::unique_ptr<File> openLockedFile(const std::string& path, int flags, Share share,
                                     bool truncateAfterLock, std::uint32_t* err);

// True when some open (in any process) holds a share lock on the file.
bool fileIsHeld(const std::string& path);

}  // namespace os
