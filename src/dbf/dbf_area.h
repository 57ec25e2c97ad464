// One DBF table open in a work area.
//
// State of an open table:
// - the file, held for exclusive use (or shared, with byte-range locks);
// - header length, record length (1 + the field widths, rebuilt at the
//   open), record count (from the file size at the open, then kept here;
//   at most dbffile::kMaxRecordCount, and an append past it is refused
//   with "Write error");
// - position: on record recNo (1..count) or at the end (eof, recNo
//   count + 1, a blank record); bof after a backward move ran past the first
//   visible record;
// - one in-memory copy of the current record, with `changed` (made or
//   altered since last written or read) and `isNew` (appended, not written);
// - `headerDue`: the header must be written again before the close (a new
//   record whose write failed leaves the count at the close, so the header
//   never claims a record the file lacks);
//   `wroteAny`: the close flushes the file's buffers to disk once.
//
// Moments of writing: a changed record is written whole when the table
// leaves it (append, any move, pack, flush, close), never at a store; the
// header only at the create (with the descriptors, in one write; a create
// that fails to write them removes its file), the close (when due) and a
// pack that changed the count, each time with the end-of-file rule. With
// setting 11 on every move passes over records flagged "*".
#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "dbffile/header.h"
#include "os/env.h"
#include "table/workarea.h"

namespace dbf {

class DbfDriver;

class DbfArea : public tbl::WorkArea {
 public:
  explicit DbfArea(DbfDriver* driver);
  ~DbfArea() override;

  bool defineFields(const std::vector<tbl::FieldRow>& rows) override;

  bool create(const tbl::CreateInfo& info) override;
  bool open(const tbl::OpenInfo& info) override;
  bool close() override;
  bool flush() override;

  bool goTop() override;
  bool goBottom() override;
  bool skip(long count) override;
  bool goTo(std::uint32_t recNo) override;
  bool recNo(std::uint32_t* out) override;
  bool recCount(std::uint32_t* out) override;
  bool orderPos(std::uint32_t* out) override;
  bool bof() const override { return bof_; }
  bool eof() const override { return eof_; }

  bool append(bool releaseLocks) override;
  bool getValue(std::uint16_t ordinal, rt::Value* out) override;
  bool putValue(std::uint16_t ordinal, const rt::Value& value) override;
  bool deleteRecord() override;
  bool recall() override;
  bool deleted(bool* out) override;
  bool pack() override;

  bool lock(tbl::LockKind kind, std::uint32_t recNo) override;
  bool unlock(std::uint32_t recNo) override;

 private:
  // A failed step, as the error record will carry it.
  struct Fault {
    std::uint16_t genCode = 0;
    std::uint16_t subCode = 0;
    std::uint32_t osCode = 0;
    std::uint16_t flags = 0;
    std::string operation;
    std::string fileName;
  };
  enum class Seek { Found, None, Failed };
  // Runs step(Fault*) -> bool; on failure raises its fault and repeats the
  // step while the handler answers Retry (the same record, so TRIES counts
  // up). A template, so the per-record writes pay for no wrapper.
  template <typename Step>
  bool attempt(Step&& step);
  // Raises a fault of no step (nothing to repeat); returns false.
  bool fail(const Fault& fault);
  Fault fileFault(std::uint16_t genCode, std::uint16_t subCode, std::uint32_t osCode,
                  std::uint16_t flags) const;

  // One try at n bytes at offset: false with "Read error" (retry or
  // default) or "Write error" (with the OS code, disk full when none) as
  // the fault when fewer bytes came.
  bool tryRead(std::uint64_t offset, void* buf, std::size_t n, Fault* f) const;
  bool tryWrite(std::uint64_t offset, const void* buf, std::size_t n, Fault* f) const;
  // The same as whole steps (attempt); a write that succeeds counts for the
  // close's flush.
  bool readExact(std::uint64_t offset, void* buf, std::size_t n);
  bool writeExact(std::uint64_t offset, const void* buf, std::size_t n);

  // Open steps.
  bool openFile(os::Share share, os::Access access);
  bool readHeader();
  bool readDescriptors();
  bool checkFileLength();
  void settleStructuralIndex();

  std::uint64_t recordOffset(std::uint32_t n) const;
  std::uint32_t countFromSize(std::uint64_t size) const;
  bool refreshCountIfShared();
  bool readRecord(std::uint32_t n);   // makes record n current
  bool writeRecordIfChanged();
  // A new record that never reached the file leaves the count, so the
  // header claims only records the file holds.
  void dropUnwrittenRecord();
  bool writeHeader();                 // end-of-file rule, then the 32 bytes
  bool syncIfWritten();
  void standAtEnd();
  void blankRecord();
  bool hidden() const;
  // Moves from record `from` in direction `step` (+1/-1) to the first
  // record not hidden; None when none lies that way (position undefined),
  // Failed after a reported read error.
  Seek seekVisible(std::int64_t from, int step);
  bool refuseReadOnly();
  // Delete and recall: the current record's first byte.
  bool setDeletionFlag(char flag);
  void releaseFile();

  DbfDriver* dbfDriver_;
  std::unique_ptr<os::File> file_;
  std::string fileName_;            // as the driver used it, for reports
  dbffile::HeaderBytes header_{};   // as read (or created), rewritten at header writes
  dbffile::Header info_;
  std::uint32_t count_ = 0;
  std::uint32_t recNo_ = 1;
  bool bof_ = false;
  bool eof_ = true;
  std::vector<char> record_;
  bool changed_ = false;
  bool isNew_ = false;
  bool headerDue_ = false;
  bool wroteAny_ = false;
  bool structuralIndex_ = false;
  std::set<std::uint32_t> lockedRecords_;
  bool fileLocked_ = false;
};

}  // namespace dbf
