// The plain DBF table in a work area: create, open, moves, record contents,
// pack, locks and close, with the failure reports of each step.
#include "dbf/dbf_area.h"

#include <algorithm>
#include <cctype>
#include <optional>

#include "dbf/dbf_drivers.h"
#include "dbf/dbf_field_value.h"
#include "dbf/dbf_fields.h"
#include "dbffile/lock_ranges.h"
#include "dbffile/pack_compactor.h"
#include "dbffile/structure.h"
#include "os/locate.h"
#include "os/read_ahead_file.h"
#include "runtime/error.h"
#include "runtime/settings.h"

namespace dbf {
namespace {

using dbffile::kLockBase;
using dbffile::kTableLockLength;

os::Env* env() { return os::Env::current(); }

dbffile::Date dateOf(const os::Env::LocalTime& t) { return {t.year, t.month, t.day}; }

// A write that put fewer bytes than asked but named no cause.
std::uint32_t shortWriteCode(std::uint32_t err) { return err ? err : os::ERR_DISK_FULL; }

}  // namespace

DbfArea::DbfArea(DbfDriver* driver) : tbl::WorkArea(driver), dbfDriver_(driver) {}

DbfArea::~DbfArea() {
  if (file_) close();
}

// --- failures ---

template <typename Step>
bool DbfArea::attempt(Step&& step) {
  std::optional<rt::ErrorRecord> e;
  for (;;) {
    Fault f;
    if (step(&f)) return true;
    if (!e || e->genCode != f.genCode || e->subCode != f.subCode) {
      e = rt::newError(f.genCode, f.subCode, "", f.operation, f.flags);
      e->fileName = f.fileName;
    }
    e->osCode = rt::reportedOsCode(f.osCode);
    if (raiseError(*e) != rt::Answer::Retry) return false;
  }
}

bool DbfArea::fail(const Fault& fault) {
  return attempt([&](Fault* f) {
    *f = fault;
    return false;
  });
}

DbfArea::Fault DbfArea::fileFault(std::uint16_t genCode, std::uint16_t subCode,
                                  std::uint32_t osCode, std::uint16_t flags) const {
  Fault f;
  f.genCode = genCode;
  f.subCode = subCode;
  f.osCode = osCode;
  f.flags = flags;
  f.fileName = fileName_;
  return f;
}

bool DbfArea::refuseReadOnly() {
  Fault f;
  f.genCode = rt::EG_READONLY;
  f.subCode = rt::SUB_READONLY;
  return fail(f);
}

// --- reads and writes ---

bool DbfArea::tryRead(std::uint64_t offset, void* buf, std::size_t n, Fault* f) const {
  std::size_t got = 0;
  std::uint32_t err = 0;
  file_->readAt(offset, buf, n, &got, &err);
  if (got == n) return true;
  *f = fileFault(rt::EG_READ, rt::SUB_READ, err, rt::EF_RETRY_OR_DEFAULT);
  return false;
}

bool DbfArea::tryWrite(std::uint64_t offset, const void* buf, std::size_t n, Fault* f) const {
  std::size_t put = 0;
  std::uint32_t err = 0;
  file_->writeAt(offset, buf, n, &put, &err);
  if (put == n) return true;
  *f = fileFault(rt::EG_WRITE, rt::SUB_WRITE, shortWriteCode(err), 0);
  return false;
}

bool DbfArea::readExact(std::uint64_t offset, void* buf, std::size_t n) {
  // A whole read, the common case, costs no error record: only a failed
  // one goes on to the reported step. That failure is the one reported; the
  // file is read again only when the handler answers Retry.
  Fault first;
  if (tryRead(offset, buf, n, &first)) return true;
  bool reported = false;
  return attempt([&](Fault* f) {
    if (reported) return tryRead(offset, buf, n, f);
    reported = true;
    *f = first;
    return false;
  });
}

bool DbfArea::writeExact(std::uint64_t offset, const void* buf, std::size_t n) {
  if (!attempt([&](Fault* f) { return tryWrite(offset, buf, n, f); })) return false;
  wroteAny_ = true;
  return true;
}

// --- structure and create ---

bool DbfArea::defineFields(const std::vector<tbl::FieldRow>& rows) {
  fields_.clear();
  std::uint32_t offset = 1;
  for (const tbl::FieldRow& row : rows) {
    tbl::Field f;
    f.name = cleanFieldName(row.name);
    f.typeLetter = row.type.empty() ? '\0' : static_cast<char>(std::toupper(
                                                 static_cast<unsigned char>(row.type[0])));
    double width = std::max(0.0, row.width);
    double decimals = std::max(0.0, row.decimals);
    bool ok = !f.name.empty();
    switch (f.typeLetter) {
      case 'C':
        f.kind = tbl::FieldKind::Character;
        ok = ok && width >= 1 && width <= 65535;
        break;
      case 'N':
      case 'F':
        f.kind = tbl::FieldKind::Numeric;
        ok = ok && width >= 1 && width <= 255 && decimals < width;
        f.decimals = ok ? static_cast<std::uint16_t>(decimals) : 0;
        break;
      case 'L':
        f.kind = tbl::FieldKind::Logical;
        width = 1;
        break;
      case 'D':
        f.kind = tbl::FieldKind::Date;
        width = 8;
        break;
      default:  // memo, index-bound and binary kinds are not made here
        ok = false;
    }
    if (!ok) {
      // A bad structure is the table command's argument error, not the
      // driver's, so it carries the command's subsystem.
      fields_.clear();
      rt::ErrorRecord e = rt::newError(rt::EG_ARG, rt::SUB_CMD_BADSTRUCTURE, "DBCMD", "DBCREATE");
      rt::raise(e);
      return false;
    }
    f.width = static_cast<std::uint16_t>(width);
    f.offset = offset;
    offset += f.width;
    fields_.push_back(f);
  }
  return true;
}

bool DbfArea::create(const tbl::CreateInfo& info) {
  fileName_ = os::locateTableFile(info.fileName, driver()->tableExtension(),
                                  rt::settingLogical(rt::SET_DEFEXTENSIONS),
                                  rt::settingText(rt::SET_DEFAULT), rt::settingText(rt::SET_PATH),
                                  env());
  std::size_t recordLength = 1;
  for (const tbl::Field& f : fields_) recordLength += f.width;
  if (fields_.size() > dbffile::kMaxFields || recordLength > dbffile::kMaxRecordLength)
    return fail(fileFault(rt::EG_CREATE, rt::SUB_DATAWIDTH, 0, 0));
  if (fields_.empty()) {
    Fault fault;
    fault.genCode = rt::EG_ARG;
    fault.subCode = rt::SUB_CMD_BADSTRUCTURE;
    fault.operation = "DBCREATE";
    return fail(fault);
  }

  bool made = attempt([&](Fault* f) {
    std::uint32_t err = 0;
    file_ = env()->createFile(fileName_, &err);
    if (file_) return true;
    *f = fileFault(rt::EG_CREATE, rt::SUB_CREATE, err, rt::EF_RETRY_OR_DEFAULT);
    return false;
  });
  if (!made) return false;

  std::vector<dbffile::Descriptor> descriptors;
  for (const tbl::Field& f : fields_) descriptors.push_back(descriptorOf(f));
  const std::vector<std::uint8_t> image =
      dbffile::newTableImage(descriptors, dateOf(env()->localTime()));
  // Header and descriptors in one write, so that no header stands without
  // its descriptors. A file the create could not fill would fail every
  // later open: it goes again.
  if (!writeExact(0, image.data(), image.size())) {
    const std::string made = file_->path();
    releaseFile();
    std::uint32_t err = 0;
    env()->removeFile(made, &err);
    return false;
  }
  std::copy_n(image.begin(), dbffile::kHeaderSize, header_.begin());
  info_ = dbffile::decodeHeader(header_);
  shared_ = false;
  readOnly_ = false;
  count_ = 0;
  headerDue_ = false;
  structuralIndex_ = false;
  record_.assign(info_.recordLength, ' ');
  bof_ = false;
  standAtEnd();
  return true;
}

// --- open ---

bool DbfArea::open(const tbl::OpenInfo& info) {
  shared_ = info.shared;
  readOnly_ = info.readOnly;
  fileName_ = os::locateTableFile(info.fileName, driver()->tableExtension(),
                                  rt::settingLogical(rt::SET_DEFEXTENSIONS),
                                  rt::settingText(rt::SET_DEFAULT), rt::settingText(rt::SET_PATH),
                                  env());
  if (!openFile(shared_ ? os::Share::Shared : os::Share::Exclusive,
                readOnly_ ? os::Access::ReadOnly : os::Access::ReadWrite))
    return false;
  if (!readHeader() || !readDescriptors() || !bindAlias(info.alias) || !checkFileLength()) {
    releaseFile();
    return false;
  }
  settleStructuralIndex();
  // Under exclusive use no one else changes the file: record reads may come
  // from a block read ahead, which every write of this table keeps true.
  if (!shared_) file_ = os::withReadAhead(std::move(file_));
  changed_ = isNew_ = headerDue_ = wroteAny_ = false;
  record_.assign(info_.recordLength, ' ');
  return goTop();
}

bool DbfArea::openFile(os::Share share, os::Access access) {
  return attempt([&](Fault* f) {
    std::uint32_t err = 0;
    file_ = env()->openFile(fileName_, access, share, &err);
    if (file_) return true;
    // Access denied is reported as a sharing violation.
    std::uint32_t reported = err == os::ERR_ACCESS_DENIED ? os::ERR_SHARING_VIOLATION : err;
    *f = fileFault(rt::EG_OPEN, rt::SUB_OPEN, reported, rt::EF_RETRY_OR_DEFAULT);
    return false;
  });
}

bool DbfArea::readHeader() {
  return attempt([&](Fault* f) {
    if (!tryRead(0, header_.data(), header_.size(), f)) return false;
    info_ = dbffile::decodeHeader(header_);
    if (dbffile::headerUsable(info_)) return true;
    *f = fileFault(rt::EG_CORRUPTION, rt::SUB_CORRUPTION, 0, rt::EF_RETRY_OR_DEFAULT);
    return false;
  });
}

bool DbfArea::readDescriptors() {
  // Whole slots only: the 0x0D and the byte after it are not read.
  std::vector<std::uint8_t> area(dbffile::descriptorSlots(info_.headerLength) *
                                 dbffile::kDescriptorSize);
  bool read = attempt([&](Fault* f) {
    if (tryRead(dbffile::kHeaderSize, area.data(), area.size(), f)) return true;
    // Cut short without a cause from the operating system: no table.
    if (f->osCode == 0) {
      f->genCode = rt::EG_CORRUPTION;
      f->subCode = rt::SUB_CORRUPTION;
    }
    return false;
  });
  if (!read) return false;

  const std::optional<dbffile::Structure> structure =
      dbffile::decodeStructure(area.data(), area.size(), info_.recordLength);
  if (!structure)
    return fail(fileFault(rt::EG_CORRUPTION, rt::SUB_CORRUPTION, 0, rt::EF_CANDEFAULT));
  fields_.clear();
  std::uint32_t offset = 1;
  for (const dbffile::Descriptor& d : structure->fields) {
    tbl::Field field = fieldOf(d);
    field.offset = offset;
    offset += field.width;
    fields_.push_back(std::move(field));
  }
  // A record-length word of 0 is repaired here; the next header write
  // stores the length the fields make.
  info_.recordLength = static_cast<std::uint16_t>(structure->recordLength);
  return true;
}

bool DbfArea::checkFileLength() {
  return attempt([&](Fault* f) {
    std::uint64_t size = 0;
    std::uint32_t err = 0;
    if (!file_->size(&size, &err)) {
      *f = fileFault(rt::EG_READ, rt::SUB_READ, err, rt::EF_RETRY_OR_DEFAULT);
      return false;
    }
    // A file cut inside its own header holds no record area at all.
    if (size < info_.headerLength) {
      *f = fileFault(rt::EG_CORRUPTION, rt::SUB_CORRUPTION, 0, rt::EF_RETRY_OR_DEFAULT);
      return false;
    }
    count_ = countFromSize(size);
    return true;
  });
}

void DbfArea::settleStructuralIndex() {
  // Without automatic index opening no index is looked for and the table
  // counts as having none; with it, the flag stays only while the driver's
  // structural index file is there.
  const std::string ext = dbfDriver_->structuralIndexExtension();
  structuralIndex_ = false;
  if (!rt::settingLogical(rt::SET_AUTOPEN) || !info_.structuralIndex || ext.empty()) return;
  const std::string base = fileName_.substr(0, fileName_.size() - os::extensionOf(fileName_).size());
  structuralIndex_ = !env()->findFile(base + ext).empty();
}

// --- records and the header ---

std::uint64_t DbfArea::recordOffset(std::uint32_t n) const {
  return info_.headerLength + static_cast<std::uint64_t>(n - 1) * info_.recordLength;
}

std::uint32_t DbfArea::countFromSize(std::uint64_t size) const {
  if (size < info_.headerLength) return 0;
  std::uint64_t n = (size - info_.headerLength) / info_.recordLength;
  return static_cast<std::uint32_t>(std::min<std::uint64_t>(n, dbffile::kMaxRecordCount));
}

bool DbfArea::refreshCountIfShared() {
  if (!shared_) return true;
  return attempt([&](Fault* f) {
    std::uint64_t size = 0;
    std::uint32_t err = 0;
    if (!file_->size(&size, &err)) {
      *f = fileFault(rt::EG_READ, rt::SUB_READ, err, rt::EF_RETRY_OR_DEFAULT);
      return false;
    }
    count_ = std::max(count_, countFromSize(size));
    if (eof_) recNo_ = count_ + 1;
    return true;
  });
}

void DbfArea::blankRecord() { std::fill(record_.begin(), record_.end(), ' '); }

void DbfArea::standAtEnd() {
  blankRecord();
  recNo_ = count_ + 1;
  eof_ = true;
  changed_ = false;
  isNew_ = false;
}

bool DbfArea::hidden() const {
  return record_[0] == dbffile::kDeletedFlag && rt::settingLogical(rt::SET_DELETED);
}

bool DbfArea::readRecord(std::uint32_t n) {
  if (!readExact(recordOffset(n), record_.data(), record_.size())) {
    standAtEnd();
    return false;
  }
  recNo_ = n;
  eof_ = false;
  changed_ = false;
  isNew_ = false;
  return true;
}

bool DbfArea::writeRecordIfChanged() {
  if (!changed_) return true;
  // A failed write leaves the record changed.
  if (!writeExact(recordOffset(recNo_), record_.data(), record_.size())) return false;
  changed_ = false;
  if (isNew_) {
    isNew_ = false;
    headerDue_ = true;
  }
  return true;
}

void DbfArea::dropUnwrittenRecord() {
  --count_;
  standAtEnd();
  headerDue_ = true;  // the end-of-file rule cuts whatever part of it was written
}

bool DbfArea::writeHeader() {
  bool written = attempt([&](Fault* f) {
    std::uint32_t err = 0;
    std::uint64_t size = 0;
    const std::uint64_t end = recordOffset(count_ + 1);
    *f = fileFault(rt::EG_WRITE, rt::SUB_WRITE, 0, 0);
    if (!file_->size(&size, &err)) {
      f->osCode = err;
      return false;
    }
    // End-of-file rule: a longer file gets 0x1A right after the last record
    // and ends there; an exact or shorter one is left alone. When the mark
    // cannot be written the file still ends after the last record, so no
    // stray bytes of a record cut short stay behind; the failed mark is
    // reported once the header is written.
    std::uint32_t markErr = 0;
    if (size > end) {
      std::size_t put = 0;
      file_->writeAt(end, &dbffile::kEofMark, 1, &put, &err);
      if (put != 1) markErr = shortWriteCode(err);
      if (!file_->truncate(put == 1 ? end + 1 : end, &err)) {
        f->osCode = markErr ? markErr : shortWriteCode(err);
        return false;
      }
    }
    info_.recordCount = count_;
    info_.structuralIndex = structuralIndex_;
    // The version byte goes back as the open read it (0x03 for every table
    // this system writes), so a table of another kind keeps its marks.
    dbffile::encodeHeader(&header_, info_, dateOf(env()->localTime()));
    if (!tryWrite(0, header_.data(), header_.size(), f)) return false;
    f->osCode = markErr;
    return markErr == 0;
  });
  wroteAny_ = true;
  if (written) headerDue_ = false;
  return written;
}

bool DbfArea::syncIfWritten() {
  if (!wroteAny_ || !rt::settingLogical(rt::SET_HARDCOMMIT)) return true;
  wroteAny_ = false;
  return attempt([&](Fault* f) {
    std::uint32_t err = 0;
    if (file_->sync(&err)) return true;
    *f = fileFault(rt::EG_WRITE, rt::SUB_WRITE, err, 0);
    return false;
  });
}

void DbfArea::releaseFile() {
  if (file_ && shared_) unlock(0);
  file_.reset();
  lockedRecords_.clear();
  fileLocked_ = false;
}

// --- life ---

bool DbfArea::close() {
  if (!file_) return true;
  // Each step is reported on failure, and the close goes on regardless.
  bool ok = writeRecordIfChanged();
  if (isNew_) dropUnwrittenRecord();
  if (headerDue_) ok = writeHeader() && ok;
  ok = syncIfWritten() && ok;
  releaseFile();
  return ok;
}

bool DbfArea::flush() { return !file_ || writeRecordIfChanged(); }

// --- moves ---

DbfArea::Seek DbfArea::seekVisible(std::int64_t from, int step) {
  for (std::int64_t n = from; n >= 1 && n <= count_; n += step) {
    if (!readRecord(static_cast<std::uint32_t>(n))) return Seek::Failed;
    if (!hidden()) return Seek::Found;
  }
  return Seek::None;
}

bool DbfArea::goTop() {
  if (!refreshCountIfShared() || !writeRecordIfChanged()) return false;
  bof_ = false;
  Seek s = seekVisible(1, +1);
  if (s == Seek::None) {
    standAtEnd();
    bof_ = true;  // no visible record: both ends at once
  }
  return s != Seek::Failed;
}

bool DbfArea::goBottom() {
  if (!refreshCountIfShared() || !writeRecordIfChanged()) return false;
  bof_ = false;
  Seek s = seekVisible(count_, -1);
  if (s == Seek::None) {
    standAtEnd();
    bof_ = true;
  }
  return s != Seek::Failed;
}

bool DbfArea::skip(long count) {
  if (!refreshCountIfShared() || !writeRecordIfChanged()) return false;
  if (count == 0) return eof_ || readRecord(recNo_);
  bof_ = false;
  const int step = count > 0 ? +1 : -1;
  // The last visible record stood on, which is the first visible one when
  // a backward move runs past it.
  std::uint32_t lastVisible = eof_ || hidden() ? 0 : recNo_;
  for (long left = count > 0 ? count : -count; left > 0; --left) {
    const std::int64_t from = static_cast<std::int64_t>(eof_ ? count_ + 1 : recNo_) + step;
    Seek s = seekVisible(from, step);
    if (s == Seek::Failed) return false;
    if (s == Seek::Found) {
      lastVisible = recNo_;
      continue;
    }
    if (step > 0) {
      standAtEnd();
      return true;
    }
    // Ran back past the first visible record: stand on it, bof set.
    s = seekVisible(lastVisible ? lastVisible : 1, +1);
    if (s == Seek::Failed) return false;
    if (s == Seek::None) standAtEnd();
    bof_ = true;
    return true;
  }
  return true;
}

bool DbfArea::goTo(std::uint32_t n) {
  if (!refreshCountIfShared() || !writeRecordIfChanged()) return false;
  bof_ = false;
  if (n >= 1 && n <= count_) return readRecord(n);
  standAtEnd();
  return true;
}

bool DbfArea::recNo(std::uint32_t* out) {
  *out = eof_ ? count_ + 1 : recNo_;
  return true;
}

bool DbfArea::recCount(std::uint32_t* out) {
  if (!refreshCountIfShared()) return false;
  *out = count_;
  return true;
}

bool DbfArea::orderPos(std::uint32_t* out) { return recNo(out); }

// --- record contents ---

bool DbfArea::append(bool releaseLocks) {
  if (readOnly_) return refuseReadOnly();
  if (!writeRecordIfChanged()) return false;
  if (shared_) {
    if (releaseLocks) unlock(0);
    std::uint32_t err = 0;
    if (!file_->lockRange(kLockBase, 1, true, &err))
      return fail(fileFault(rt::EG_APPENDLOCK, rt::SUB_APPENDLOCK, err, rt::EF_CANDEFAULT));
  }
  bool ok = refreshCountIfShared();
  // The count and the position after the last record are 32-bit numbers:
  // a full table takes no more, and its records stay as they are.
  if (ok && count_ == dbffile::kMaxRecordCount)
    ok = fail(fileFault(rt::EG_WRITE, rt::SUB_WRITE, 0, 0));
  if (ok) {
    blankRecord();
    ++count_;
    recNo_ = count_;
    eof_ = bof_ = false;
    changed_ = isNew_ = headerDue_ = true;
    // Shared use claims the new record's place in the file at once, while
    // the append lock keeps other appends out.
    if (shared_ && !writeRecordIfChanged()) {
      --count_;
      standAtEnd();
      ok = false;
    }
  }
  if (shared_) {
    std::uint32_t err = 0;
    file_->unlockRange(kLockBase, 1, &err);
    if (ok) lock(tbl::LockKind::Record, recNo_);
  }
  return ok;
}

bool DbfArea::getValue(std::uint16_t ordinal, rt::Value* out) {
  if (ordinal < 1 || ordinal > fields_.size()) return false;
  const tbl::Field& f = field(ordinal);
  *out = readFieldValue(f, record_.data() + f.offset);
  return true;
}

bool DbfArea::putValue(std::uint16_t ordinal, const rt::Value& value) {
  if (ordinal < 1 || ordinal > fields_.size()) return false;
  if (readOnly_) return refuseReadOnly();
  if (eof_) return true;  // no current record: nothing to store into
  const tbl::Field& f = field(ordinal);
  StoreResult r = storeFieldValue(f, value, record_.data() + f.offset);
  if (r == StoreResult::Stored) {
    changed_ = true;
    return true;
  }
  Fault fault;
  fault.genCode = r == StoreResult::WrongType ? rt::EG_DATATYPE : rt::EG_DATAWIDTH;
  fault.subCode = r == StoreResult::WrongType ? rt::SUB_DATATYPE : rt::SUB_DATAWIDTH;
  fault.operation = f.name;
  fault.flags = rt::EF_CANDEFAULT;
  return fail(fault);
}

bool DbfArea::deleteRecord() { return setDeletionFlag(dbffile::kDeletedFlag); }

bool DbfArea::recall() { return setDeletionFlag(dbffile::kLiveFlag); }

bool DbfArea::setDeletionFlag(char flag) {
  if (readOnly_) return refuseReadOnly();
  if (eof_) return true;  // no current record: nothing to mark
  record_[0] = flag;
  changed_ = true;
  return true;
}

bool DbfArea::deleted(bool* out) {
  *out = !eof_ && record_[0] == dbffile::kDeletedFlag;
  return true;
}

bool DbfArea::pack() {
  if (readOnly_) return refuseReadOnly();
  if (shared_) return fail(fileFault(rt::EG_SHARED, rt::SUB_SHARED, 0, rt::EF_CANDEFAULT));
  if (!writeRecordIfChanged()) return false;

  dbffile::PackCompactor compactor(info_.recordLength);
  std::vector<char> in(compactor.blockBytes());
  for (std::uint32_t first = 1; first <= count_; first += compactor.recordsPerBlock()) {
    const std::uint32_t n = std::min(compactor.recordsPerBlock(), count_ - first + 1);
    const std::size_t bytes = static_cast<std::size_t>(n) * info_.recordLength;
    if (!readExact(recordOffset(first), in.data(), bytes)) return false;
    compactor.take(first, in.data(), n);
    const std::vector<char>& run = compactor.run();
    if (!run.empty() && !writeExact(recordOffset(compactor.runStart()), run.data(), run.size()))
      return false;
  }
  const std::uint32_t live = compactor.live();
  if (live != count_) {
    count_ = live;
    if (!writeHeader()) return false;
  }
  return goTop();
}

// --- locks ---

bool DbfArea::lock(tbl::LockKind kind, std::uint32_t n) {
  if (!shared_) return true;  // exclusive use: every lock is granted at once
  std::uint32_t err = 0;
  if (kind == tbl::LockKind::File) {
    if (!fileLocked_) fileLocked_ = file_->lockRange(kLockBase + 1, kTableLockLength, true, &err);
    return fileLocked_;
  }
  if (kind == tbl::LockKind::RecordOnly) unlock(0);
  if (n == 0) n = recNo_;
  if (n < 1 || n > count_) return false;
  // The file lock covers every record.
  if (fileLocked_ || lockedRecords_.count(n)) return true;
  if (!file_->lockRange(kLockBase + n, 1, true, &err)) return false;
  lockedRecords_.insert(n);
  return true;
}

bool DbfArea::unlock(std::uint32_t n) {
  if (!shared_ || !file_) return true;
  std::uint32_t err = 0;
  if (n != 0) {
    // Under the file lock the record's byte stays covered by it.
    if (lockedRecords_.erase(n) && !fileLocked_) file_->unlockRange(kLockBase + n, 1, &err);
    return true;
  }
  // The file lock's range holds every record byte: one release frees them all.
  if (fileLocked_) {
    file_->unlockRange(kLockBase + 1, kTableLockLength, &err);
  } else {
    for (std::uint32_t r : lockedRecords_) file_->unlockRange(kLockBase + r, 1, &err);
  }
  lockedRecords_.clear();
  fileLocked_ = false;
  return true;
}

}  // namespace dbf
