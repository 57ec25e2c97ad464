#include "ads/engine_area.h"

#include <algorithm>
#include <cstdint>

#include "ads/engine_api.h"
#include "ads/field_definition.h"
#include "ads/field_types.h"
#include "ads/field_values.h"
#include "ads/options.h"
#include "os/env.h"
#include "runtime/error.h"
#include "runtime/settings.h"

namespace ads {

namespace {

using tbl::FieldKind;

// Record-count option: respect the engine's filters (deleted records hidden).
constexpr std::uint16_t kCountOption = ADS_RESPECTFILTERS;
// Record-number option of the moves and questions.
constexpr std::uint16_t kNumberOption = ADS_IGNOREFILTERS;

// Engine numbers the driver reads.
constexpr std::uint32_t kNoCurrentRecord = ADS_E_NO_CURRENT_RECORD;  // 5068
constexpr std::uint32_t kDataTooLong = ADS_E_DATA_TOO_LONG;          // 5003
constexpr std::uint32_t kInvalidRecord = ADS_E_INVALID_RECORD;       // 5022
constexpr std::uint32_t kReadOnly = ADS_E_READ_ONLY;                 // 5072
constexpr std::uint32_t kNotLocked = ADS_E_RECORD_NOT_LOCKED;        // 5035
constexpr std::uint32_t kTableLocked = ADS_E_TABLE_LOCKED;           // 5062
constexpr std::uint32_t kUnlockNotLocked = ADS_E_NOT_LOCKED;         // 5064
constexpr std::uint32_t kLockedByOther = ADS_E_LOCKED_BY_OTHER;      // 5087

constexpr std::uint16_t kFieldNameRoom = 128;
constexpr std::uint16_t kAliasRoom = 32;

// Engine numbers that mean another user holds the file: the OS's sharing
// violation in the error record.
std::uint16_t osCodeFor(std::uint32_t engineNumber) {
  if (engineNumber == ADS_E_OPEN_FAILED || engineNumber == ADS_E_IN_USE)
    return os::ERR_SHARING_VIOLATION;
  return 0;
}

ads_handle connectionOf(const rt::Value& connection) {
  if (!connection.isNumber() || !(connection.asNumber() > 0)) return 0;  // the default connection
  return static_cast<ads_handle>(connection.asNumber());
}

bool isQuery(const std::string& name) {
  static const char kSelect[] = "SELECT ";
  if (name.size() < 7) return false;
  for (std::size_t i = 0; i < 7; ++i) {
    char c = name[i];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c != kSelect[i]) return false;
  }
  return true;
}

const char* tableTypeName(std::uint16_t type) {
  switch (type) {
    case ADS_NTX: return "ADSNTX";
    case ADS_CDX: return "ADSCDX";
    case ADS_ADT: return "ADSADT";
    case ADS_VFP: return "ADSVFP";
    default: return nullptr;
  }
}

}  // namespace

EngineArea::EngineArea(tbl::Driver* driver, std::uint16_t tableType, int nameLimit)
    : tbl::WorkArea(driver), tableType_(tableType), nameLimit_(nameLimit) {}

EngineArea::~EngineArea() { close(); }

// --- structure ---

bool EngineArea::defineFields(const std::vector<tbl::FieldRow>& rows) {
  std::vector<tbl::Field> defined;
  for (const tbl::FieldRow& row : rows) {
    std::optional<tbl::Field> f = defineField(row, tableType_);
    if (!f) return false;
    defined.push_back(std::move(*f));
  }
  fields_ = std::move(defined);
  return true;
}

bool EngineArea::fieldCount(std::uint16_t* out) {
  if (!table_) return false;
  std::uint16_t count = 0;
  const bool ok = engine().AdsGetNumFields(table_, &count) == ADS_OK;
  *out = count;
  return ok;
}

bool EngineArea::fieldName(std::uint16_t ordinal, std::string* out) {
  if (!table_ || ordinal == 0 || ordinal > fields()) return false;
  std::vector<char> buffer(nameLimit_ + 2, '\0');
  std::uint16_t length = static_cast<std::uint16_t>(nameLimit_ + 1);
  if (engine().AdsGetFieldName(table_, ordinal, buffer.data(), &length) != ADS_OK) return false;
  *out = std::string(buffer.data(), std::min<std::size_t>(length, nameLimit_ + 1));
  return true;
}

// --- life ---

bool EngineArea::create(const tbl::CreateInfo& info) {
  std::optional<std::string> list = buildFieldList(fields_, nameLimit_);
  if (!list) return false;
  longestWidth_ = longestFieldWidth(fields_);
  handEnvToEngine();

  const Options& o = options();
  const double blockSize = rt::settingNumber(rt::SET_MBLOCKSIZE);
  ads_handle handle = 0;
  const std::uint32_t rc = engine().AdsCreateTable(
      connectionOf(info.connection), info.fileName.c_str(),
      info.alias.empty() ? nullptr : info.alias.c_str(), tableType_, o.charType, o.lockType,
      o.rightsCheck, static_cast<std::uint16_t>(std::clamp(blockSize, 0.0, 65535.0)),
      list->c_str(), &handle);
  list.reset();
  if (rc != ADS_OK) return false;  // a failed create raises nothing

  table_ = handle;
  shared_ = false;
  readOnly_ = false;
  if (!info.alias.empty() && !bindAlias(info.alias)) return false;
  // Asked of a table just made: a failure leaves the length 0 and the
  // record buffer as long as the longest field.
  engine().AdsGetRecordLength(table_, &recordLength_);
  allocateRecordBuffer();
  return goTop();
}

bool EngineArea::open(const tbl::OpenInfo& info) {
  handEnvToEngine();
  const EngineApi& e = engine();
  const ads_handle connection = connectionOf(info.connection);
  std::uint16_t handleType = 0;
  const bool dictionary = e.AdsGetHandleType(connection, &handleType) == ADS_OK &&
                          handleType == ADS_DATABASE_CONNECTION;
  const std::uint16_t tableType = dictionary ? 0 : tableType_;

  if (isQuery(info.fileName)) {
    if (!openQuery(info, connection, tableType)) return false;
  } else {
    const Options& o = options();
    const std::uint32_t openOptions =
        (info.shared ? ADS_SHARED : ADS_EXCLUSIVE) + (info.readOnly ? ADS_READONLY : 0);
    const char* alias = info.alias.empty() ? nullptr : info.alias.c_str();
    rt::ErrorRecord error;
    bool raised = false;
    for (;;) {
      ads_handle handle = 0;
      const std::uint32_t rc =
          e.AdsOpenTable(connection, info.fileName.c_str(), alias, tableType, o.charType,
                         o.lockType, o.rightsCheck, openOptions, &handle);
      if (rc == ADS_OK) {
        table_ = handle;
        break;
      }
      if (rt::requestPending()) return false;
      if (!raised) {
        error = rt::newError(rt::EG_OPEN, 0, "", "", rt::EF_RETRY_OR_DEFAULT);
        error.fileName = info.fileName;
        raised = true;
      }
      error.subCode = static_cast<std::uint16_t>(rc);
      error.osCode = osCodeFor(rc);
      if (raiseError(error) != rt::Answer::Retry) return false;
    }
  }

  std::string alias = info.alias;
  if (alias.empty()) {
    char buffer[kAliasRoom + 1] = {};
    std::uint16_t length = kAliasRoom;
    if (e.AdsGetTableAlias(table_, buffer, &length) == ADS_OK) {
      alias.assign(buffer, std::min<std::uint16_t>(length, kAliasRoom));
    }
  }
  shared_ = info.shared;
  readOnly_ = info.readOnly;

  discoverFields();
  longestWidth_ = longestFieldWidth(fields_);
  // As after the create: a failure leaves the length 0.
  e.AdsGetRecordLength(table_, &recordLength_);
  allocateRecordBuffer();
  if (!bindAlias(alias)) return false;
  // SET AUTORDER would make an order current here; an engine area opens no
  // orders, so there is none to choose.
  return goTop();
}

bool EngineArea::openQuery(const tbl::OpenInfo& info, ads_handle connection,
                           std::uint16_t tableType) {
  const EngineApi& e = engine();
  ads_handle statement = 0;
  ads_handle cursor = 0;
  std::uint32_t rc = e.AdsCreateSQLStatement(connection, &statement);
  if (rc == ADS_OK) rc = e.AdsStmtSetTableType(statement, tableType);
  if (rc == ADS_OK) rc = e.AdsExecuteSQLDirect(statement, info.fileName.c_str(), &cursor);
  if (rc == ADS_OK) {
    statement_ = statement;
    table_ = cursor;
    return true;
  }
  if (statement) e.AdsCloseSQLStatement(statement);
  raiseDriverError(rt::EG_OPEN, static_cast<std::uint16_t>(rc), rt::EF_CANDEFAULT, 0,
                   info.fileName);
  return false;
}

void EngineArea::discoverFields() {
  // The answers are taken as they come: a call that fails leaves its
  // out-value at the start value (no field, an empty name, type 0, width
  // 0), which the area then holds; the open does not fail on it.
  const EngineApi& e = engine();
  std::uint16_t count = 0;
  e.AdsGetNumFields(table_, &count);
  fields_.clear();
  for (std::uint16_t ordinal = 1; ordinal <= count && ordinal != 0; ++ordinal) {
    char buffer[kFieldNameRoom + 1] = {};
    std::uint16_t length = kFieldNameRoom;
    e.AdsGetFieldName(table_, ordinal, buffer, &length);
    const std::string engineName(buffer, std::min<std::uint16_t>(length, kFieldNameRoom));
    std::uint16_t engineType = 0;
    e.AdsGetFieldType(table_, engineName.c_str(), &engineType);
    std::uint32_t width = 0;
    e.AdsGetFieldLength(table_, engineName.c_str(), &width);
    const DiscoveredType d = discoveredType(engineType);
    std::uint16_t decimals = 0;
    if (d.asksDecimals) e.AdsGetFieldDecimals(table_, engineName.c_str(), &decimals);

    tbl::Field f;
    f.name = normaliseFieldName(engineName);
    f.kind = d.kind;
    f.typeLetter = typeLetterOf(d.kind);
    f.width = static_cast<std::uint16_t>(width);
    f.decimals = decimals;
    f.extType = d.extType;
    f.binary = d.binary;
    fields_.push_back(std::move(f));
  }
}

void EngineArea::allocateRecordBuffer() {
  recordBuffer_.assign(std::max<std::uint32_t>(recordLength_, longestWidth_) + 1, '\0');
}

bool EngineArea::close() {
  const EngineApi& e = engine();
  // A close always succeeds for the table layer: the handle is gone
  // whatever the engine answers, and a write failure at the close has no
  // one left to report to.
  if (table_) {
    e.AdsCloseTable(table_);
    table_ = 0;
  }
  if (statement_) {
    e.AdsCloseSQLStatement(statement_);
    statement_ = 0;
  }
  recordBuffer_.clear();
  recordBuffer_.shrink_to_fit();
  fileLocked_ = false;
  return true;
}

// --- moves and position ---

void EngineArea::readFlags() {
  // A question that fails leaves its flag clear.
  const EngineApi& e = engine();
  std::uint16_t atBof = 0, atEof = 0, isFound = 0;
  e.AdsAtBOF(table_, &atBof);
  e.AdsAtEOF(table_, &atEof);
  e.AdsIsFound(table_, &isFound);
  bof_ = atBof != 0;
  eof_ = atEof != 0;
  found_ = isFound != 0;
  positioned_ = !bof_ && !eof_;
}

bool EngineArea::settleAtEnd() {
  std::uint32_t count = 0;
  const bool ok = engine().AdsGetRecordCount(table_, kCountOption, &count) == ADS_OK;
  recNo_ = count + 1;
  return ok;
}

bool EngineArea::goTop() {
  if (!table_) return false;
  // The move's number is not reported: the flags read next tell where the
  // cursor stands, and a failed move leaves it off every record.
  engine().AdsGotoTop(table_);
  readFlags();
  if (!positioned_) return settleAtEnd();
  return true;
}

bool EngineArea::goBottom() {
  if (!table_) return false;
  // As Go to top: the flags tell the outcome, not the number.
  engine().AdsGotoBottom(table_);
  readFlags();
  if (bof_) {
    // No record at all: the phantom record, which stands at both ends.
    const bool ok = goTo(0);
    bof_ = true;
    return ok;
  }
  if (!positioned_) settleAtEnd();
  return true;
}

bool EngineArea::skip(long count) {
  if (!table_) return false;
  const EngineApi& e = engine();
  if (count == 0) {
    if (positioned_) {
      const bool wasBof = bof_, wasEof = eof_;
      // A skip of 0 rereads the record; the flags as they were stand, so
      // neither number matters.
      e.AdsSkip(table_, 0);
      e.AdsRefreshRecord(table_);
      readFlags();
      bof_ = wasBof;
      eof_ = wasEof;
    }
    return true;
  }
  if (!positioned_ && count < 0) {
    goBottom();
    ++count;
  }
  if (!positioned_) {
    // Off every record (an empty or fully hidden table): no engine call.
    if (count > 0) {
      eof_ = true;
      bof_ = false;  // a forward move never ends at the beginning
    } else {
      bof_ = true;
    }
    return true;
  }
  if (count == 0) return true;

  const long limited = std::clamp<long>(count, INT32_MIN, INT32_MAX);
  // The flags read next tell where the skip ended; its number is not used.
  e.AdsSkip(table_, static_cast<std::int32_t>(limited));
  readFlags();
  if (limited < 0 && bof_) {
    goTop();
    bof_ = true;  // still on the first record, which the move ran past
  } else if (!positioned_) {
    settleAtEnd();
  }
  if (limited > 0) bof_ = false;
  else eof_ = false;
  return true;
}

bool EngineArea::goTo(std::uint32_t recNo) {
  if (!table_) return false;
  const EngineApi& e = engine();
  std::uint32_t current = 0;
  // Only to know whether the go stays on the same record; 0 when unknown.
  e.AdsGetRecordNum(table_, kNumberOption, &current);
  std::uint32_t rc = e.AdsGotoRecord(table_, recNo);
  if (rc == kInvalidRecord) {  // beyond the table: the phantom record after the last
    rc = e.AdsGotoRecord(table_, 0);
    recNo = 0;
  }
  readFlags();
  recNo_ = recNo;
  if (!positioned_) {
    std::uint32_t count = 0;
    e.AdsGetRecordCount(table_, kCountOption, &count);  // 0 when it fails: record 1
    if (recNo < 1 || recNo > count) recNo_ = count + 1;
  } else if (recNo == current) {
    // A go to the record the area stands on rereads it; the go's own
    // number is the result.
    e.AdsRefreshRecord(table_);
  }
  return rc == ADS_OK;
}

bool EngineArea::recNo(std::uint32_t* out) {
  if (!table_) return false;
  std::uint32_t number = 0;
  if (engine().AdsGetRecordNum(table_, kNumberOption, &number) == ADS_OK && number != 0) {
    recNo_ = number;
  }
  *out = recNo_;
  return true;
}

bool EngineArea::recCount(std::uint32_t* out) {
  if (!table_) return false;
  std::uint32_t count = 0;
  const bool ok = engine().AdsGetRecordCount(table_, kCountOption, &count) == ADS_OK;
  *out = count;
  return ok;
}

bool EngineArea::orderPos(std::uint32_t* out) {
  if (!table_) return false;
  std::uint32_t number = 0;
  // The position in the table's order is asked, never refused: 0 when unknown.
  engine().AdsGetRecordNum(table_, kNumberOption, &number);
  *out = number;
  return true;
}

// --- record contents ---

bool EngineArea::append(bool releaseLocks) {
  if (!table_) return false;
  const EngineApi& e = engine();
  const bool recordLocking = shared_ && !fileLocked_;
  // Releasing locks before the append never fails the append: a table
  // with nothing locked answers "not locked".
  if (recordLocking && releaseLocks) e.AdsUnlockTable(table_);
  const std::uint32_t rc = e.AdsAppendRecord(table_);
  if (rc == kReadOnly) {
    raiseDriverError(rt::EG_READONLY, rt::SUB_READONLY, 0);
    return false;
  }
  if (rc != ADS_OK) {
    raiseDriverError(rt::EG_APPENDLOCK, static_cast<std::uint16_t>(rc), rt::EF_CANDEFAULT,
                     osCodeFor(rc));
    return false;
  }
  if (recordLocking) {
    std::uint32_t number = 0;
    if (e.AdsGetRecordNum(table_, kNumberOption, &number) == ADS_OK) {
      recNo_ = number;
      // The new record stays current even when its lock is refused; a
      // store into it then meets "Lock required".
      e.AdsLockRecord(table_, number);
    }
  }
  bof_ = eof_ = found_ = false;
  positioned_ = true;
  return true;
}

bool EngineArea::getValue(std::uint16_t ordinal, rt::Value* out) {
  if (!table_ || ordinal == 0 || ordinal > fields()) return false;
  const tbl::Field& f = field(ordinal);
  const ValueForm form = valueFormOf(f);
  if (form == ValueForm::None) {
    raiseDriverError(rt::EG_DATATYPE, rt::SUB_DATATYPE, 0);
    return false;
  }
  if (!positioned_) {
    *out = blankValueOf(form, f);
    return true;
  }
  // The record buffer holds at least the longest field width + 1 bytes.
  std::uint32_t length = longestWidth_ + 1u;
  char* buffer = recordBuffer_.data();
  const bool raw = form == ValueForm::Date ||
                   (form == ValueForm::Text && options().oemText &&
                    !(f.kind == FieldKind::VarLength && f.extType == kTypeVarBinary));
  const std::uint32_t rc =
      raw ? engine().AdsGetFieldRaw(table_, ADS_FIELD(ordinal), buffer, &length)
          : engine().AdsGetField(table_, ADS_FIELD(ordinal), buffer, &length, 0);
  if (rc == ADS_OK) {
    *out = decodeValue(
        form, std::string_view(buffer, std::min<std::uint32_t>(length, longestWidth_ + 1u)));
    return true;
  }
  *out = blankValueOf(form, f);
  if (rc == kNoCurrentRecord) {
    readFlags();
    return true;
  }
  if (rc == kDataTooLong) {
    raiseDriverError(rt::EG_DATAWIDTH, rt::SUB_DATAWIDTH, 0);
  } else {
    raiseDriverError(rt::EG_READ, static_cast<std::uint16_t>(rc), 0);
  }
  return false;
}

bool EngineArea::putValue(std::uint16_t ordinal, const rt::Value& value) {
  if (!table_ || ordinal == 0 || ordinal > fields()) return false;
  if (!positioned_) return false;
  if (!recordLockTestPasses()) return false;
  const tbl::Field& f = field(ordinal);
  const ValueForm form = valueFormOf(f);
  if (!holdsForm(form, value)) {
    raiseDriverError(rt::EG_DATATYPE, rt::SUB_DATATYPE, 0);
    return false;
  }
  const std::uint32_t rc = form == ValueForm::Text ? storeText(ordinal, f, value.asText())
                                                   : storeTyped(ordinal, form, f, value);
  switch (rc) {
    case ADS_OK:
      return true;
    case kNotLocked:
    case kTableLocked:
      raiseDriverError(rt::EG_UNLOCKED, rt::SUB_UNLOCKED, 0);
      return false;
    case kReadOnly:
      raiseDriverError(rt::EG_READONLY, rt::SUB_READONLY, 0);
      return false;
    case kDataTooLong:
      // Default lets the store count as done: a text was taken cut, a
      // number or date left the field as it was.
      return raiseDriverError(rt::EG_DATAWIDTH, rt::SUB_DATAWIDTH, rt::EF_CANDEFAULT) ==
             rt::Answer::Default;
    default:
      raiseDriverError(rt::EG_WRITE, static_cast<std::uint16_t>(rc), 0);
      return false;
  }
}

std::uint32_t EngineArea::storeText(std::uint16_t ordinal, const tbl::Field& f,
                                    const std::string& text) {
  const auto length = static_cast<std::uint32_t>(std::min<std::size_t>(text.size(), f.width));
  return options().oemText
             ? engine().AdsSetFieldRaw(table_, ADS_FIELD(ordinal), text.data(), length)
             : engine().AdsSetString(table_, ADS_FIELD(ordinal), text.data(), length);
}

std::uint32_t EngineArea::storeTyped(std::uint16_t ordinal, ValueForm form, const tbl::Field& f,
                                     const rt::Value& value) {
  const std::optional<std::string> text = encodeTypedValue(form, f, value);
  if (!text) return kDataTooLong;
  const auto length = static_cast<std::uint32_t>(text->size());
  return form == ValueForm::Date
             ? engine().AdsSetFieldRaw(table_, ADS_FIELD(ordinal), text->data(), length)
             : engine().AdsSetString(table_, ADS_FIELD(ordinal), text->data(), length);
}

bool EngineArea::deleteRecord() {
  if (!table_) return false;
  if (!positioned_) return true;
  if (!recordLockTestPasses()) return false;
  return engine().AdsDeleteRecord(table_) == ADS_OK;
}

bool EngineArea::deleted(bool* out) {
  if (!table_) return false;
  *out = false;
  if (!positioned_) return true;
  std::uint16_t flag = 0;
  if (engine().AdsIsRecordDeleted(table_, &flag) != ADS_OK) return false;
  *out = flag != 0;
  return true;
}

bool EngineArea::pack() {
  if (!table_) return false;
  if (readOnly_) {
    raiseDriverError(rt::EG_READONLY, rt::SUB_READONLY, 0);
    return false;
  }
  if (shared_) {
    raiseDriverError(rt::EG_SHARED, rt::SUB_SHARED, 0);
    return false;
  }
  // A pack that fails leaves the records as they were; the go top after it
  // tells the area where it stands either way.
  engine().AdsPackTable(table_);
  return goTop();
}

bool EngineArea::recordLockTestPasses() {
  if (!options().testRecLocks || !shared_ || fileLocked_) return true;
  std::uint32_t number = 0;
  recNo(&number);
  std::uint16_t locked = 0;
  const std::uint32_t rc = engine().AdsIsRecordLocked(table_, number, &locked);
  if (rc != ADS_OK) {
    if (!rt::requestPending()) {
      rt::ErrorRecord e = rt::newError(rt::EG_UNLOCKED, static_cast<std::uint16_t>(rc), "DBCMD",
                                       "ADSISRECORDLOCKED");
      e.description = "Lock Required by TestRecLocks";
      rt::raise(e);
    }
    return false;
  }
  if (!locked) {
    raiseDriverError(rt::EG_UNLOCKED, rt::SUB_UNLOCKED, 0);
    return false;
  }
  return true;
}

// --- locks ---

bool EngineArea::lock(tbl::LockKind kind, std::uint32_t recNo) {
  if (!table_) return false;
  if (!shared_ || fileLocked_) return true;  // exclusive use holds every lock
  const EngineApi& e = engine();
  if (kind == tbl::LockKind::File) {
    fileLocked_ = e.AdsLockTable(table_) == ADS_OK;
    return fileLocked_;
  }
  if (recNo == 0) this->recNo(&recNo);
  // Releasing first never fails the lock: nothing locked answers "not locked".
  if (kind == tbl::LockKind::RecordOnly) e.AdsUnlockTable(table_);
  return e.AdsLockRecord(table_, recNo) == ADS_OK;
}

bool EngineArea::unlock(std::uint32_t recNo) {
  if (!table_) return false;
  if (!shared_) return true;
  const EngineApi& e = engine();
  if (recNo == 0) {
    const std::uint32_t rc = e.AdsUnlockTable(table_);
    const bool released = rc == ADS_OK || rc == kUnlockNotLocked || rc == kLockedByOther;
    if (released) fileLocked_ = false;
    return released;
  }
  if (fileLocked_) return true;
  return e.AdsUnlockRecord(table_, recNo) == ADS_OK;
}

// --- errors ---

std::string EngineArea::subsystemName() {
  std::uint16_t type = 0;
  if (table_ && engine().AdsGetTableType(table_, &type) == ADS_OK && tableTypeName(type)) {
    return tableTypeName(type);
  }
  const char* own = tableTypeName(tableType_);
  return own ? own : driverName();
}

rt::Answer EngineArea::raiseDriverError(std::uint16_t genCode, std::uint16_t subCode,
                                        std::uint16_t flags, std::uint16_t osCode,
                                        const std::string& fileName) {
  if (rt::requestPending()) return rt::Answer::Break;
  rt::ErrorRecord e = rt::newError(genCode, subCode, "", "", flags);
  e.osCode = osCode;
  e.fileName = fileName;
  return raiseError(e);
}

}  // namespace ads
