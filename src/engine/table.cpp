#include "engine/table.h"

#include <algorithm>
#include <cstring>

#include "dbffile/header.h"
#include "dbffile/lock_ranges.h"
#include "dbffile/pack_compactor.h"
#include "engine/ace.h"
#include "engine/engine_env.h"
#include "engine/field_value.h"
#include "os/read_ahead_file.h"

namespace engine {

using dbffile::kLockBase;

Table::Table(std::unique_ptr<os::File> file, Layout layout, std::uint64_t fileSize, Mode mode,
             std::uint16_t tableType, std::string alias, const Settings& settings)
    // Under exclusive use no one else changes the file: record reads may
    // come from a block read ahead, which every write of this table keeps
    // true.
    : file_(mode.exclusive ? os::withReadAhead(std::move(file)) : std::move(file)),
      layout_(std::move(layout)),
      mode_(mode),
      tableType_(tableType),
      alias_(std::move(alias)),
      settings_(settings),
      count_(countFromSize(fileSize)),
      record_(layout_.recordLength, ' ') {
  // A header that disagrees with the file (a process ended without its
  // close) misleads readers that trust it: an exclusive writer rewrites it
  // at the close. A header that agrees is left alone.
  if (mode_.exclusive && !mode_.readOnly &&
      dbffile::decodeHeader(layout_.header).recordCount != count_)
    headerDue_ = true;
}

Table::~Table() {
  if (file_) close();
}

const Field* Table::field(const char* nameOrOrdinal) const {
  if (!nameOrOrdinal) return nullptr;
  auto ordinal = reinterpret_cast<std::uintptr_t>(nameOrOrdinal);
  if (ordinal < 0x10000) {
    if (ordinal == 0 || ordinal > layout_.fields.size()) return nullptr;
    return &layout_.fields[ordinal - 1];
  }
  std::string_view name(nameOrOrdinal);
  while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
  for (const Field& f : layout_.fields) {
    if (f.name.size() != name.size()) continue;
    bool same = true;
    for (std::size_t i = 0; same && i < name.size(); ++i) {
      char c = name[i];
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
      same = c == f.name[i];
    }
    if (same) return &f;
  }
  return nullptr;
}

std::uint64_t Table::recordOffset(std::uint32_t recNo) const {
  return layout_.headerLength + std::uint64_t(recNo - 1) * layout_.recordLength;
}

std::uint32_t Table::lostPosition() {
  // The buffer may hold part of another record: no record is current.
  toPhantom();
  bof_ = false;
  eof_ = true;
  return ADS_E_CORRUPT;
}

std::uint32_t Table::countFromSize(std::uint64_t size) const {
  // Bytes past the last whole record (an end mark, a record cut short) are
  // no record.
  if (size <= layout_.headerLength) return 0;
  return static_cast<std::uint32_t>(std::min<std::uint64_t>(
      (size - layout_.headerLength) / layout_.recordLength, dbffile::kMaxRecordCount));
}

std::uint32_t Table::readRecord(std::uint32_t recNo) {
  std::size_t got = 0;
  std::uint32_t err = 0;
  if (!file_->readAt(recordOffset(recNo), record_.data(), record_.size(), &got, &err))
    return lostPosition();
  // A record cut short (the file shrank under a shared open) reads blank.
  std::fill(record_.begin() + static_cast<std::ptrdiff_t>(got), record_.end(), ' ');
  return ADS_OK;
}

std::uint32_t Table::writeBytes(std::uint64_t offset, const void* data, std::size_t n) {
  std::size_t put = 0;
  std::uint32_t err = 0;
  knownFirst_ = 0;  // any record may have changed its mark
  bool ok = file_->writeAt(offset, data, n, &put, &err);
  if (put > 0) wroteAny_ = true;
  return ok && put == n ? ADS_OK : ADS_E_WRITE;
}

std::uint32_t Table::flush() {
  if (changed_) {
    if (std::uint32_t rc = writeBytes(recordOffset(recNo_), record_.data(), record_.size())) {
      writeFailed_ = true;
      return rc;
    }
    changed_ = false;
    isNew_ = false;
  }
  writeFailed_ = false;
  return ADS_OK;
}

std::uint32_t Table::leave() {
  if (std::uint32_t rc = flush()) return rc;
  return refreshCount();
}

std::uint32_t Table::refreshCount() {
  if (mode_.exclusive) return ADS_OK;
  std::uint64_t size = 0;
  std::uint32_t err = 0;
  if (!file_->size(&size, &err)) return ADS_E_CORRUPT;
  // A record of ours stays countable while we stand on it.
  count_ = std::max(countFromSize(size), recNo_);
  return ADS_OK;
}

bool Table::visible() const { return settings_.showDeleted || record_[0] != kDeletedFlag; }

void Table::toPhantom() {
  recNo_ = 0;
  std::fill(record_.begin(), record_.end(), ' ');
}

std::uint32_t Table::seekVisible(std::uint32_t from, bool forward, bool* hit) {
  *hit = false;
  for (std::uint32_t at = from; at >= 1 && at <= count_; forward ? ++at : --at) {
    if (std::uint32_t rc = readRecord(at)) return rc;
    if (visible()) {
      recNo_ = at;
      *hit = true;
      return ADS_OK;
    }
  }
  toPhantom();
  return ADS_OK;
}

std::uint32_t Table::gotoTop() {
  if (std::uint32_t rc = leave()) return rc;
  bool hit;
  std::uint32_t rc = seekVisible(firstToSeek(), true, &hit);
  if (hit) noteFirstVisible(recNo_);
  bof_ = eof_ = !hit;
  return rc;
}

std::uint32_t Table::firstToSeek() const {
  return knownFirst_ != 0 && knownFirstShowDeleted_ == settings_.showDeleted ? knownFirst_ : 1;
}

void Table::noteFirstVisible(std::uint32_t recNo) {
  if (!mode_.exclusive) return;  // other processes may change any record
  knownFirst_ = recNo;
  knownFirstShowDeleted_ = settings_.showDeleted;
}

std::uint32_t Table::gotoBottom() {
  if (std::uint32_t rc = leave()) return rc;
  bool hit;
  std::uint32_t rc = seekVisible(count_, false, &hit);
  bof_ = eof_ = !hit;
  return rc;
}

std::uint32_t Table::skip(std::int32_t count) {
  if (std::uint32_t rc = leave()) return rc;
  if (count == 0) return recNo_ ? readRecord(recNo_) : ADS_OK;
  std::int64_t left = count > 0 ? count : -std::int64_t(count);
  if (count > 0) {
    // Forward from the phantom record stays there.
    std::uint32_t at = recNo_;
    while (at != 0 && left > 0) {
      if (++at > count_) {
        at = 0;
        break;
      }
      if (std::uint32_t rc = readRecord(at)) return rc;
      if (visible()) --left;
    }
    if (at == 0) {
      // Past the last record; one that started on the phantom record (an
      // empty table's) keeps its beginning flag.
      bof_ = bof_ && recNo_ == 0;
      toPhantom();
      eof_ = true;
    } else {
      recNo_ = at;
      bof_ = eof_ = false;
    }
    return ADS_OK;
  }
  // Backward from the phantom record starts after the last record.
  std::uint32_t at = recNo_ ? recNo_ : count_ + 1;
  // The last visible record stood on, which is the first visible one when
  // the move runs past it.
  std::uint32_t lastVisible = recNo_ && visible() ? recNo_ : 0;
  while (left > 0 && at > 1) {
    --at;
    if (std::uint32_t rc = readRecord(at)) return rc;
    if (visible()) {
      --left;
      lastVisible = at;
    }
  }
  if (left == 0) {
    recNo_ = at;
    bof_ = eof_ = false;
    return ADS_OK;
  }
  // Past the first record: on the first visible record, at the beginning.
  bool hit;
  std::uint32_t rc = seekVisible(lastVisible ? lastVisible : firstToSeek(), true, &hit);
  if (hit) noteFirstVisible(recNo_);
  bof_ = true;
  eof_ = !hit;
  return rc;
}

std::uint32_t Table::gotoRecord(std::uint32_t recNo) {
  if (std::uint32_t rc = refreshCount()) return rc;
  if (recNo > count_) return ADS_E_INVALID_RECORD;
  if (std::uint32_t rc = flush()) return rc;
  bof_ = false;
  if (recNo != 0) {
    if (std::uint32_t rc = readRecord(recNo)) return rc;
    if (visible()) {
      recNo_ = recNo;
      eof_ = false;
      return ADS_OK;
    }
  }
  // Record 0 and a hidden record: the phantom record after the last.
  toPhantom();
  eof_ = true;
  return ADS_OK;
}

std::uint32_t Table::refresh() {
  if (std::uint32_t rc = leave()) return rc;
  return recNo_ ? readRecord(recNo_) : ADS_OK;
}

std::uint32_t Table::recordCount() {
  refreshCount();
  return count_;
}

std::uint32_t Table::checkCurrent() const {
  if (writeFailed_ || packFailed_) return ADS_E_WRITE;
  if (recNo_ == 0) return ADS_E_NO_CURRENT_RECORD;
  return ADS_OK;
}

std::uint32_t Table::checkWritable() const {
  if (mode_.readOnly) return ADS_E_READ_ONLY;
  if (std::uint32_t rc = checkCurrent()) return rc;
  if (!mode_.exclusive && !holdsLock(recNo_)) return ADS_E_RECORD_NOT_LOCKED;
  return ADS_OK;
}

std::uint32_t Table::append() {
  if (mode_.readOnly) return ADS_E_READ_ONLY;
  if (packFailed_) return ADS_E_WRITE;
  if (std::uint32_t rc = flush()) return rc;
  if (mode_.exclusive) {
    if (count_ == dbffile::kMaxRecordCount) {
      writeFailed_ = true;  // no room for the record: stores must not go to the current one
      return ADS_E_WRITE;
    }
    recNo_ = ++count_;
    std::fill(record_.begin(), record_.end(), ' ');
    changed_ = isNew_ = true;  // a new record, written when the cursor leaves it
  } else {
    // Shared: the record number is taken and the blank record written
    // under the append lock, and the new record is locked for this table.
    if (std::uint32_t rc = takeAppendLock()) return rc;
    std::uint32_t rc = refreshCount();
    if (rc == ADS_OK && count_ == dbffile::kMaxRecordCount) rc = ADS_E_WRITE;
    std::uint32_t recNo = count_ + 1;
    if (rc == ADS_OK && !tableLocked_ && !lockRange(kLockBase + recNo, 1))
      rc = ADS_E_TABLE_LOCKED;
    if (rc == ADS_OK) {
      std::string blank(layout_.recordLength, ' ');
      rc = writeBytes(recordOffset(recNo), blank.data(), blank.size());
      if (rc == ADS_OK) {
        lockedRecords_.insert(recNo);
        record_ = blank;
        recNo_ = count_ = recNo;
      } else if (!tableLocked_) {
        unlockRange(kLockBase + recNo, 1);
      }
    }
    dropAppendLock();
    // A record that could not be written or had no room: as in exclusive use,
    // stores must not go to the current record. A busy lock is the caller's
    // to retry.
    if (rc == ADS_E_WRITE) writeFailed_ = true;
    if (rc) return rc;
  }
  headerDue_ = true;
  bof_ = eof_ = false;
  return ADS_OK;
}

std::uint32_t Table::setText(const Field& f, std::string_view text) {
  if (std::uint32_t rc = checkWritable()) return rc;
  if (std::uint32_t rc = storeText(f, settings_, text, record_.data() + f.offset)) return rc;
  changed_ = true;
  return ADS_OK;
}

std::uint32_t Table::getText(const Field& f, std::string* scratch, std::string_view* out) const {
  if (std::uint32_t rc = checkCurrent()) return rc;
  *out = showText(f, settings_, record_.data() + f.offset, scratch);
  return ADS_OK;
}

std::uint32_t Table::setRaw(const Field& f, std::string_view bytes) {
  if (std::uint32_t rc = checkWritable()) return rc;
  if (bytes.size() > f.width) return ADS_E_DATA_TOO_LONG;
  char* dest = record_.data() + f.offset;
  std::memcpy(dest, bytes.data(), bytes.size());
  std::memset(dest + bytes.size(), ' ', f.width - bytes.size());
  changed_ = true;
  return ADS_OK;
}

std::uint32_t Table::getRaw(const Field& f, std::string_view* out) const {
  if (std::uint32_t rc = checkCurrent()) return rc;
  *out = std::string_view(record_.data() + f.offset, f.width);
  return ADS_OK;
}

std::uint32_t Table::markDeleted(bool deleted) {
  if (std::uint32_t rc = checkWritable()) return rc;
  record_[0] = deleted ? kDeletedFlag : kLiveFlag;
  changed_ = true;
  return ADS_OK;
}

std::uint32_t Table::isDeleted(bool* deleted) const {
  if (std::uint32_t rc = checkCurrent()) return rc;
  *deleted = record_[0] == kDeletedFlag;
  return ADS_OK;
}

std::uint32_t Table::pack() {
  if (mode_.readOnly) return ADS_E_READ_ONLY;
  if (!mode_.exclusive) return ADS_E_NOT_EXCLUSIVE;
  if (std::uint32_t rc = flush()) return rc;
  dbffile::PackCompactor compactor(layout_.recordLength);
  std::vector<char> in(compactor.blockBytes());
  for (std::uint32_t first = 1; first <= count_; first += compactor.recordsPerBlock()) {
    const std::uint32_t n = std::min(compactor.recordsPerBlock(), count_ - first + 1);
    const std::size_t bytes = std::size_t(n) * layout_.recordLength;
    std::size_t got = 0;
    std::uint32_t err = 0;
    if (!file_->readAt(recordOffset(first), in.data(), bytes, &got, &err) || got != bytes)
      return lostPosition();
    compactor.take(first, in.data(), n);
    const std::vector<char>& run = compactor.run();
    if (!run.empty()) {
      if (std::uint32_t rc = writeBytes(recordOffset(compactor.runStart()), run.data(), run.size())) {
        packFailed_ = true;
        return rc;
      }
    }
  }
  const std::uint32_t live = compactor.live();
  if (live != count_) {
    count_ = live;
    if (std::uint32_t rc = writeHeader(count_)) {
      packFailed_ = true;
      return rc;
    }
    headerDue_ = false;
  }
  return gotoTop();
}

std::uint32_t Table::writeHeader(std::uint32_t count) {
  // End-of-file rule: bytes past the last record become one 0x1A. When the
  // mark cannot be written the file still ends after the last record, so no
  // stray bytes of a record cut short stay behind; the failure is returned
  // once the header is written.
  std::uint64_t end = layout_.headerLength + std::uint64_t(count) * layout_.recordLength;
  std::uint64_t size = 0;
  std::uint32_t err = 0;
  std::uint32_t markRc = ADS_OK;
  if (file_->size(&size, &err) && size > end) {
    const std::uint8_t mark = dbffile::kEofMark;
    markRc = writeBytes(end, &mark, 1);
    const std::uint64_t cut = markRc == ADS_OK ? end + 1 : end;
    if (size > cut && !file_->truncate(cut, &err)) return ADS_E_WRITE;
  }
  const os::Env::LocalTime now = env()->localTime();
  const dbffile::HeaderBytes header = headerBytes(layout_, count, {now.year, now.month, now.day});
  if (std::uint32_t rc = writeBytes(0, header.data(), header.size())) return rc;
  return markRc;
}

void Table::dropUnwrittenRecord() {
  --count_;
  toPhantom();
  changed_ = isNew_ = false;
  headerDue_ = true;  // the end-of-file rule cuts whatever part of it was written
}

std::uint32_t Table::close() {
  if (!file_) return ADS_OK;
  std::uint32_t rc = packFailed_ ? ADS_E_WRITE : flush();
  if (isNew_) dropUnwrittenRecord();
  if (headerDue_ && !mode_.readOnly) {
    // A shared table's header waits for the append lock; one that stays
    // busy leaves the header as it was, and the close says so.
    std::uint32_t hrc = mode_.exclusive ? ADS_OK : takeAppendLock();
    if (hrc == ADS_OK) {
      refreshCount();
      hrc = writeHeader(count_);
      if (!mode_.exclusive) dropAppendLock();
    }
    if (rc == ADS_OK) rc = hrc;
  }
  std::uint32_t err = 0;
  if (wroteAny_ && !file_->sync(&err) && rc == ADS_OK) rc = ADS_E_WRITE;
  file_.reset();  // releases the locks with the file
  lockedRecords_.clear();
  tableLocked_ = false;
  return rc;
}

}  // namespace engine
