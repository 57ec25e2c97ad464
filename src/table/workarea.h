// A work area: one open table, as a driver serves it. The table layer owns
// the areas (numbers, aliases, the current one); each driver implements the
// operations. Every operation returns true on success; a failure has been
// reported through raiseError already, or is a quiet one.
//
// Position model shared by all drivers: after a move the area stands on a
// record (recNo 1..count) or at its end (eof, recNo count + 1, a blank
// record); bof is set when a backward move ran past the first record.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "runtime/error.h"
#include "runtime/value.h"

namespace tbl {

class Driver;

// One row of a DBCREATE structure, as checked by the table layer.
struct FieldRow {
  std::string name;
  std::string type;
  double width = 0;
  double decimals = 0;
};

enum class FieldKind {
  Character, Logical, Date, Numeric, Integer, Double, TimeStamp, ModTime,
  RowVersion, AutoInc, Currency, CurrencyDouble, VarLength, Memo, Image,
  Binary, Time, Other,
};

struct Field {
  std::string name;          // upper case, at most 63 characters
  FieldKind kind = FieldKind::Character;
  char typeLetter = 'C';     // the DBF type letter
  std::uint16_t width = 0;
  std::uint16_t decimals = 0;
  std::uint16_t extType = 0; // engine field type where it matters, else 0
  bool binary = false;
  std::uint32_t offset = 0;  // place in the record (drivers that use one)
};

struct CreateInfo {
  std::string fileName;      // as passed to DBCREATE
  std::string alias;         // "" when none was passed
  rt::Value connection;      // Nil when none
  std::string codePage;
};

struct OpenInfo {
  std::string fileName;      // as passed to DBUSEAREA
  std::string alias;         // the alias to bind (given, or from the file name)
  bool shared = false;
  bool readOnly = false;
  std::string codePage;
  rt::Value connection;
};

enum class LockKind {
  Record,      // lock a record, keep other locks
  RecordOnly,  // release all locks, then lock the record
  File,        // lock the whole table
};

class WorkArea {
 public:
  explicit WorkArea(Driver* driver);
  virtual ~WorkArea();
  WorkArea(const WorkArea&) = delete;
  WorkArea& operator=(const WorkArea&) = delete;

  Driver* driver() const { return driver_; }
  const std::string& driverName() const;
  std::uint16_t number() const { return number_; }
  const std::string& alias() const { return alias_; }

  // --- structure (the area's field list) ---
  // Defines the fields of a table about to be created, from checked rows.
  virtual bool defineFields(const std::vector<FieldRow>& rows) = 0;
  std::uint16_t fields() const { return static_cast<std::uint16_t>(fields_.size()); }
  const Field& field(std::uint16_t ordinal) const { return fields_.at(ordinal - 1); }
  // Ordinal (1-based) of the field whose upper-case name matches, 0 if none.
  std::uint16_t fieldOrdinal(const std::string& name) const;
  // Count and name as the driver answers them (the engine asks the engine).
  virtual bool fieldCount(std::uint16_t* out);
  virtual bool fieldName(std::uint16_t ordinal, std::string* out);

  // --- life ---
  virtual bool create(const CreateInfo& info) = 0;
  virtual bool open(const OpenInfo& info) = 0;
  virtual bool close() = 0;
  virtual bool flush() { return true; }

  // --- moves and position ---
  virtual bool goTop() = 0;
  virtual bool goBottom() = 0;
  virtual bool skip(long count) = 0;
  virtual bool goTo(std::uint32_t recNo) = 0;
  virtual bool recNo(std::uint32_t* out) = 0;
  virtual bool recCount(std::uint32_t* out) = 0;
  virtual bool orderPos(std::uint32_t* out) = 0;  // key position; recNo without an order
  virtual bool bof() const = 0;
  virtual bool eof() const = 0;
  virtual bool found() const { return false; }

  // --- record contents ---
  virtual bool append(bool releaseLocks) = 0;
  virtual bool getValue(std::uint16_t ordinal, rt::Value* out) = 0;
  virtual bool putValue(std::uint16_t ordinal, const rt::Value& value) = 0;
  virtual bool deleteRecord() = 0;
  virtual bool recall() { return false; }
  virtual bool deleted(bool* out) = 0;
  virtual bool pack() = 0;

  // --- locks (granted at once under exclusive use) ---
  virtual bool lock(LockKind kind, std::uint32_t recNo) = 0;
  virtual bool unlock(std::uint32_t recNo) = 0;  // 0: every lock

  // Subsystem name of the errors this area raises (the driver's name unless
  // the driver says otherwise).
  virtual std::string subsystemName();

  // Raises a driver error: sets SUBSYSTEM to subsystemName() and SEVERITY to
  // 2, then hands it to the handler. A pending quit or break request gives
  // Break without a handler call.
  rt::Answer raiseError(rt::ErrorRecord& e);

  // Binds the alias to this area, as the open's step that does so: raises
  // DBCMD 17/1010 "Illegal characters in alias" or 18/1011 "Alias already in
  // use" (default allowed) and returns false on failure.
  bool bindAlias(const std::string& alias);

 protected:
  std::vector<Field> fields_;
  bool shared_ = false;
  bool readOnly_ = false;

 private:
  friend class TableLayer;
  Driver* driver_;
  std::uint16_t number_ = 0;
  std::string alias_;
};

}  // namespace tbl
