// One open table: its file, layout, cursor, current record and locks.
//
// The cursor stands on a record (1 to the count; its bytes in the record
// buffer) or on the phantom record after the last (number 0 to callers, a
// blank buffer, no current record). The buffer is "changed" while it
// differs from the file; a changed record is written when the cursor leaves
// it, when its lock is released and at the close. An exclusive table keeps
// its count in memory (an appended record reaches the file when the cursor
// leaves it, so a killed process loses at most that record) and writes the
// header at the close; a new record whose write fails even then leaves the
// count, so the header never claims a record the file lacks. An exclusive
// writer also rewrites, at its close, a header whose count disagrees with
// the records in the file (left so by a process that never closed).
//
// A write that fails when the cursor leaves a record keeps the cursor and
// the record in hand, still changed, for the next move or the close to try
// again. Until a move or an append succeeds, every field call (store, read,
// delete mark) answers ADS_E_WRITE, and so it does after an append that
// found no room for its record: a caller that does not look at the move's
// or the append's answer learns of the failure at its next field call, and
// never stores the next record's values into the one it still stands on.
//
// A shared table counts its records from the file size at every move, and
// an append writes its blank record at once under the append lock, so that
// every process sees it. Deleted ("*") records are passed over by every
// move while the show-deleted setting is off.
#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/dbf_layout.h"
#include "engine/settings.h"
#include "os/env.h"

namespace engine {

class Table {
 public:
  struct Mode {
    bool exclusive = true;
    bool readOnly = false;
  };

  // Takes an open file whose header and descriptors were read into layout.
  Table(std::unique_ptr<os::File> file, Layout layout, std::uint64_t fileSize, Mode mode,
        std::uint16_t tableType, std::string alias, const Settings& settings);
  ~Table();
  Table(const Table&) = delete;
  Table& operator=(const Table&) = delete;

  // Writes what is due (record, header), releases locks and closes the
  // file; the first failure is returned, but the table is closed anyway.
  std::uint32_t close();

  const Layout& layout() const { return layout_; }
  const std::string& alias() const { return alias_; }
  std::uint16_t tableType() const { return tableType_; }
  const Mode& mode() const { return mode_; }
  // The field named (any case) or numbered (ADS_FIELD ordinal); nullptr if none.
  const Field* field(const char* nameOrOrdinal) const;

  // Moves.
  std::uint32_t gotoTop();
  std::uint32_t gotoBottom();
  std::uint32_t skip(std::int32_t count);
  std::uint32_t gotoRecord(std::uint32_t recNo);
  std::uint32_t refresh();
  bool atBof() const { return bof_; }
  bool atEof() const { return eof_; }
  bool found() const { return false; }  // set by seeks, which this engine has none of
  std::uint32_t recordNumber() const { return recNo_; }
  std::uint32_t recordCount();

  // The current record.
  std::uint32_t append();
  std::uint32_t setText(const Field& f, std::string_view text);
  // The field as text: in place in the record buffer (valid until the
  // record changes), or made in *scratch where it is shown otherwise.
  std::uint32_t getText(const Field& f, std::string* scratch, std::string_view* out) const;
  std::uint32_t setRaw(const Field& f, std::string_view bytes);
  std::uint32_t getRaw(const Field& f, std::string_view* out) const;
  std::uint32_t markDeleted(bool deleted);
  std::uint32_t isDeleted(bool* deleted) const;
  std::uint32_t pack();

  // Locks (0 = the current record). On an exclusive table every lock is
  // granted without touching the file.
  std::uint32_t lockRecord(std::uint32_t recNo);
  std::uint32_t unlockRecord(std::uint32_t recNo);
  std::uint32_t lockTable();
  std::uint32_t unlockTable();
  std::uint32_t isRecordLocked(std::uint32_t recNo, bool* locked);

 private:
  std::uint64_t recordOffset(std::uint32_t recNo) const;
  // Whole records in a file of that size, at most dbffile::kMaxRecordCount.
  std::uint32_t countFromSize(std::uint64_t size) const;
  // Reads a record into the buffer; a failed read leaves the cursor on the
  // phantom record.
  std::uint32_t readRecord(std::uint32_t recNo);
  // After a failed read: the phantom record, at the end; the read error.
  std::uint32_t lostPosition();
  std::uint32_t writeBytes(std::uint64_t offset, const void* data, std::size_t n);
  std::uint32_t flush();
  // Writes a changed record and recounts a shared table: before every move.
  std::uint32_t leave();
  std::uint32_t refreshCount();
  bool visible() const;
  // The field calls' refusals: a failed write (ADS_E_WRITE), then no
  // current record; checkWritable adds the read-only and lock rules.
  std::uint32_t checkCurrent() const;
  void toPhantom();
  // First (forward) or last visible record from `from`, else the phantom.
  std::uint32_t seekVisible(std::uint32_t from, bool forward, bool* hit);
  std::uint32_t writeHeader(std::uint32_t count);
  // Under exclusive use, the first visible record once a move has stood on
  // it: the records before it stay hidden until the table writes anything
  // or the show-deleted setting changes. A move to the top starts there.
  std::uint32_t firstToSeek() const;
  void noteFirstVisible(std::uint32_t recNo);
  // A new record that never reached the file leaves the count, so the
  // header claims only records the file holds.
  void dropUnwrittenRecord();
  std::uint32_t checkWritable() const;
  bool holdsLock(std::uint32_t recNo) const;
  // Takes or releases a lock range (dbffile/lock_ranges.h) at the
  // operating system.
  bool lockRange(std::uint64_t offset, std::uint64_t length);
  void unlockRange(std::uint64_t offset, std::uint64_t length);
  std::uint32_t resolveRecord(std::uint32_t* recNo);
  std::uint32_t takeAppendLock();
  void dropAppendLock();

  std::unique_ptr<os::File> file_;
  Layout layout_;
  Mode mode_;
  std::uint16_t tableType_;
  std::string alias_;
  const Settings& settings_;

  std::uint32_t count_ = 0;
  std::uint32_t recNo_ = 0;  // 0: the phantom record
  bool bof_ = false, eof_ = false;
  std::string record_;
  bool changed_ = false;
  bool isNew_ = false;  // appended to an exclusive table, not yet written
  bool headerDue_ = false;
  bool writeFailed_ = false;  // the last write (or an append's room) failed: field calls refuse
  // A pack whose writes failed partway may have left records twice in the
  // file: every field call and append refuses, and the close says so. The caller of a pack may ignore its answer; the next field
  // call cannot.
  bool packFailed_ = false;
  bool wroteAny_ = false;
  std::uint32_t knownFirst_ = 0;  // 0: not known
  bool knownFirstShowDeleted_ = false;

  std::set<std::uint32_t> lockedRecords_;
  bool tableLocked_ = false;
};

}  // namespace engine
