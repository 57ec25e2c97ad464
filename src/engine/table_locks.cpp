// Locks of a shared table, as byte-range locks of its file where
// dbffile/lock_ranges.h places them. A table opened exclusively needs none:
// no other open can reach its records, so every lock is granted without
// touching the file.
#include <chrono>
#include <thread>

#include "dbffile/lock_ranges.h"
#include "engine/ace.h"
#include "engine/table.h"

namespace engine {

using dbffile::kLockBase;
using dbffile::kTableLockLength;

namespace {

// The append lock is held for a few writes; a busy one is tried again for
// about a second before the append gives up.
constexpr int kAppendLockTries = 200;
constexpr auto kAppendLockPause = std::chrono::milliseconds(5);

}  // namespace

bool Table::holdsLock(std::uint32_t recNo) const {
  return tableLocked_ || lockedRecords_.count(recNo) != 0;
}

bool Table::lockRange(std::uint64_t offset, std::uint64_t length) {
  std::uint32_t err = 0;
  // A read-only open can only take read locks, which still keep writers out.
  return file_->lockRange(offset, length, !mode_.readOnly, &err);
}

void Table::unlockRange(std::uint64_t offset, std::uint64_t length) {
  std::uint32_t err = 0;
  file_->unlockRange(offset, length, &err);
}

std::uint32_t Table::resolveRecord(std::uint32_t* recNo) {
  if (*recNo == 0) {
    if (recNo_ == 0) return ADS_E_NO_CURRENT_RECORD;
    *recNo = recNo_;
    return ADS_OK;
  }
  if (std::uint32_t rc = refreshCount()) return rc;
  return *recNo > count_ ? ADS_E_INVALID_RECORD : ADS_OK;
}

std::uint32_t Table::lockRecord(std::uint32_t recNo) {
  if (std::uint32_t rc = resolveRecord(&recNo)) return rc;
  if (mode_.exclusive || holdsLock(recNo)) return ADS_OK;
  if (!lockRange(kLockBase + recNo, 1)) return ADS_E_LOCKED_BY_OTHER;
  lockedRecords_.insert(recNo);
  // The record may have changed while another open held it.
  if (recNo == recNo_ && !changed_) return readRecord(recNo_);
  return ADS_OK;
}

std::uint32_t Table::unlockRecord(std::uint32_t recNo) {
  if (std::uint32_t rc = resolveRecord(&recNo)) return rc;
  if (mode_.exclusive) return ADS_OK;
  if (lockedRecords_.count(recNo) == 0) return ADS_E_NOT_LOCKED;
  // Others may change the record once it is released: ours goes first.
  if (recNo == recNo_)
    if (std::uint32_t rc = flush()) return rc;
  // Under a table lock the record's byte stays covered by it.
  if (!tableLocked_) unlockRange(kLockBase + recNo, 1);
  lockedRecords_.erase(recNo);
  return ADS_OK;
}

std::uint32_t Table::lockTable() {
  if (mode_.exclusive || tableLocked_) return ADS_OK;
  if (!lockRange(kLockBase + 1, kTableLockLength)) return ADS_E_LOCKED_BY_OTHER;
  tableLocked_ = true;
  if (recNo_ != 0 && !changed_) return readRecord(recNo_);
  return ADS_OK;
}

std::uint32_t Table::unlockTable() {
  if (mode_.exclusive) return ADS_OK;
  if (!tableLocked_ && lockedRecords_.empty()) return ADS_E_NOT_LOCKED;
  std::uint32_t rc = flush();
  // The table range covers every record byte: one release frees them all.
  if (tableLocked_) {
    unlockRange(kLockBase + 1, kTableLockLength);
  } else {
    for (std::uint32_t recNo : lockedRecords_) unlockRange(kLockBase + recNo, 1);
  }
  tableLocked_ = false;
  lockedRecords_.clear();
  return rc;
}

std::uint32_t Table::isRecordLocked(std::uint32_t recNo, bool* locked) {
  if (std::uint32_t rc = resolveRecord(&recNo)) return rc;
  *locked = mode_.exclusive || holdsLock(recNo);
  return ADS_OK;
}

std::uint32_t Table::takeAppendLock() {
  for (int i = 0; i < kAppendLockTries; ++i) {
    if (lockRange(kLockBase, 1)) return ADS_OK;
    std::this_thread::sleep_for(kAppendLockPause);
  }
  return ADS_E_TABLE_LOCKED;
}

void Table::dropAppendLock() { unlockRange(kLockBase, 1); }

}  // namespace engine
