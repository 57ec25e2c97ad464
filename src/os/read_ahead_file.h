// Reads of a file that no one else can change while it is open (held for
// exclusive use), served from one block read ahead.
//
// A read that continues the one before it, forward (it starts where that
// one ended) or backward (it ends where that one started), brings in a
// whole block in its direction: the block starting at the read when moving
// forward, the block ending at it when moving backward. Later reads inside
// the block cost no system call. A read out of sequence goes to the file as
// it is, so jumps cost what they did. Large reads (a pack's blocks) go
// straight through.
//
// Every write and truncation goes through the wrapper: a write that succeeds
// whole puts its bytes into the block as well, anything else (a short or
// failed write, a truncation) drops the block, so a block never serves
// bytes that differ from the file. A shared open must not be wrapped: other
// processes may write between its locks.
#pragma once

#include <cstddef>
#include <memory>

#include "os/env.h"

namespace os {

// Bytes read ahead at a time.
constexpr std::size_t kReadAheadBlock = 64 * 1024;

std::unique_ptr<File> withReadAhead(std::unique_ptr<File> file);

}  // namespace os
