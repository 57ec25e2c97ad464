// A work area served by the table engine: one table handle and what the
// area learnt of it. Shared by the five engine drivers, which differ only in
// the table type and the name limit fixed here when the area is made.
//
// States: empty (no handle) -> holding a table (after a successful create
// or open: handle, fields, record buffer, position) -> empty again at close.
// Position invariants, as the engine last reported them through AdsAtBOF,
// AdsAtEOF and AdsIsFound:
//  - positioned_ is true when that report had neither end set, or after an
//    append; the area then stands on a record whose fields can be read;
//  - a backward skip past the first record goes to the top again and sets
//    bof_ while staying positioned on that first record;
//  - while not positioned after a move, recNo_ is the record count + 1.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ads/field_definition.h"
#include "ads/field_values.h"
#include "engine/ace.h"
#include "table/workarea.h"

namespace ads {

class EngineArea : public tbl::WorkArea {
 public:
  EngineArea(tbl::Driver* driver, std::uint16_t tableType, int nameLimit);
  ~EngineArea() override;

  bool defineFields(const std::vector<tbl::FieldRow>& rows) override;
  bool fieldCount(std::uint16_t* out) override;
  bool fieldName(std::uint16_t ordinal, std::string* out) override;

  bool create(const tbl::CreateInfo& info) override;
  bool open(const tbl::OpenInfo& info) override;
  bool close() override;

  bool goTop() override;
  bool goBottom() override;
  bool skip(long count) override;
  bool goTo(std::uint32_t recNo) override;
  bool recNo(std::uint32_t* out) override;
  bool recCount(std::uint32_t* out) override;
  bool orderPos(std::uint32_t* out) override;
  bool bof() const override { return bof_; }
  bool eof() const override { return eof_; }
  bool found() const override { return found_; }

  bool append(bool releaseLocks) override;
  bool getValue(std::uint16_t ordinal, rt::Value* out) override;
  bool putValue(std::uint16_t ordinal, const rt::Value& value) override;
  bool deleteRecord() override;
  bool deleted(bool* out) override;
  bool pack() override;

  bool lock(tbl::LockKind kind, std::uint32_t recNo) override;
  bool unlock(std::uint32_t recNo) override;

  std::string subsystemName() override;

 private:
  // Reads at-beginning, at-end and found from the engine.
  void readFlags();
  // After a move that left the area off every record: record number count + 1.
  bool settleAtEnd();
  // The table's open steps after AdsOpenTable (or the query) gave a handle.
  void discoverFields();
  void allocateRecordBuffer();
  bool openQuery(const tbl::OpenInfo& info, ads_handle connection, std::uint16_t tableType);
  // With the record-lock test on, a shared table not locked as a whole
  // needs the current record locked before a change.
  bool recordLockTestPasses();
  // Raises a driver error (nothing while a quit or break is pending).
  rt::Answer raiseDriverError(std::uint16_t genCode, std::uint16_t subCode,
                              std::uint16_t flags, std::uint16_t osCode = 0,
                              const std::string& fileName = "");
  // The stores of a field store that reach the engine; each gives the
  // engine number. A text goes cut to the field width; a number, logical or
  // date as field_values.h writes it (one that no width holds: 5003).
  std::uint32_t storeText(std::uint16_t ordinal, const tbl::Field& field,
                          const std::string& text);
  std::uint32_t storeTyped(std::uint16_t ordinal, ValueForm form, const tbl::Field& field,
                           const rt::Value& value);

  const std::uint16_t tableType_;
  const int nameLimit_;
  ads_handle table_ = 0;
  ads_handle statement_ = 0;   // only for a query open
  bool fileLocked_ = false;    // shared table locked as a whole
  std::uint32_t recordLength_ = 0;
  std::uint16_t longestWidth_ = kLeastLongestWidth;
  std::vector<char> recordBuffer_;
  bool bof_ = false;
  bool eof_ = false;
  bool found_ = false;
  bool positioned_ = false;
  std::uint32_t recNo_ = 0;
};

}  // namespace ads
