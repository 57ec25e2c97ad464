// The engine's C interface: argument checks and handle look-ups, then the
// work of EngineState and Table.
#include "engine/ace.h"

#include <string>
#include <string_view>

#include "engine/date_format.h"
#include "engine/engine_env.h"
#include "engine/engine_state.h"

using engine::EngineState;
using engine::Field;
using engine::Table;

namespace {

// Every call works on the EngineState that instance() returns, so settings and table handles are
// shared by all callers.
EngineState& state() { return EngineState::instance(); }

// Text out-arguments: *length going in is the room in the buffer. A text
// that fits is copied whole, with a zero byte after it when room is left,
// and *length becomes its length; a longer one gives ADS_E_DATA_TOO_LONG
// with *length the length it needs.
template <typename Length>
uint32_t giveText(std::string_view text, char* buffer, Length* length) {
  // A null buffer is refused before the size check, so the needed length is only reported when a
  // buffer is given.
  if (!buffer || !length) return ADS_E_INVALID_ARGUMENT;
  if (text.size() > *length) {
    *length = static_cast<Length>(text.size());
    return ADS_E_DATA_TOO_LONG;
  }
  text.copy(buffer, text.size());
  // With text "ABC" and *length 3, the three bytes are copied with no zero byte; with *length 10,
  // buffer[3] is set to zero.
  if (text.size() < *length) buffer[text.size()] = '\0';
  *length = static_cast<Length>(text.size());
  return ADS_OK;
}

// Runs fn(table) for an open table's handle.
template <typename Fn>
uint32_t withTable(ads_handle handle, Fn fn) {
  Table* table = state().table(handle);
  // An unknown handle gives ADS_E_INVALID_HANDLE, and fn is never run.
  return table ? fn(*table) : ADS_E_INVALID_HANDLE;
}

// Runs fn(table, field) for an open table's field, named or numbered.
template <typename Fn>
uint32_t withField(ads_handle handle, const char* name, Fn fn) {
  return withTable(handle, [&](Table& t) -> uint32_t {
    const Field* f = t.field(name);
    // A failed lookup gives ADS_E_FIELD_NOT_FOUND before fn runs. AdsGetFieldName passes
    // ADS_FIELD(ordinal) here to look a field up by number.
    return f ? fn(t, *f) : ADS_E_FIELD_NOT_FOUND;
  });
}

template <typename T>
uint32_t give(T* out, T value) {
  // A null out-pointer gives ADS_E_INVALID_ARGUMENT, and value is dropped.
  if (!out) return ADS_E_INVALID_ARGUMENT;
  *out = value;
  return ADS_OK;
}

bool countOption(uint16_t option) {
  // Both accepted options give the same answer, since the count and number calls below do not pass
  // the option on.
  return option == ADS_IGNOREFILTERS || option == ADS_RESPECTFILTERS;
}

}  // namespace

extern "C" {

uint32_t AdsSetDateFormat(const char* format) {
  // A null format, or one that parse rejects, gives ADS_E_INVALID_ARGUMENT.
  return format && engine::DateFormat::parse(format, &state().settings.dateFormat)
             ? ADS_OK
             : ADS_E_INVALID_ARGUMENT;
}

uint32_t AdsSetDefault(const char* folder) {
  // A null folder stores an empty string; the search path below follows the same rule.
  state().settings.defaultFolder = folder ? folder : "";
  return ADS_OK;
}

uint32_t AdsShowDeleted(uint16_t show) {
  state().settings.showDeleted = show != 0;
  return ADS_OK;
}

uint32_t AdsSetEpoch(uint16_t year) {
  // Years above 9999 are refused. Any value up to it, including 0, is stored.
  if (year > 9999) return ADS_E_INVALID_ARGUMENT;
  state().settings.epoch = year;
  return ADS_OK;
}

uint32_t AdsSetExact(uint16_t exact) {
  state().settings.exact = exact != 0;
  return ADS_OK;
}

uint32_t AdsSetSearchPath(const char* path) {
  state().settings.searchPath = path ? path : "";
  return ADS_OK;
}

uint32_t AdsSetDecimals(uint16_t decimals) {
  // Stored without a range check.
  state().settings.decimals = decimals;
  return ADS_OK;
}

uint32_t AdsSetServerType(uint16_t type) {
  // Succeeds whenever the local-server bit is set, whatever other bits come with it; nothing is
  // stored.
  return (type & ADS_LOCAL_SERVER) ? ADS_OK : ADS_E_NOT_SUPPORTED;
}

uint32_t AdsCreateTable(ads_handle connection, const char* name, const char* alias,
                        uint16_t tableType, uint16_t, uint16_t, uint16_t, uint16_t,
                        const char* fields, ads_handle* table) {
  // Only connection 0 is accepted, and the four unnamed numbers are ignored.
  if (connection != 0) return ADS_E_INVALID_HANDLE;
  return state().create(name, alias, tableType, fields, table);
}

uint32_t AdsOpenTable(ads_handle connection, const char* name, const char* alias,
                      uint16_t tableType, uint16_t, uint16_t, uint16_t, uint32_t options,
                      ads_handle* table) {
  // As for a create, only connection 0 passes and the unnamed numbers are ignored; options go on
  // to the open.
  if (connection != 0) return ADS_E_INVALID_HANDLE;
  return state().open(name, alias, tableType, options, table);
}

uint32_t AdsCloseTable(ads_handle table) { return state().close(table); }

uint32_t AdsGetHandleType(ads_handle handle, uint16_t* type) {
  // Only table handles are looked up, so a valid handle always reports ADS_TABLE.
  return withTable(handle, [&](Table&) { return give<uint16_t>(type, ADS_TABLE); });
}

uint32_t AdsGetTableAlias(ads_handle table, char* buffer, uint16_t* length) {
  return withTable(table, [&](Table& t) { return giveText(t.alias(), buffer, length); });
}

uint32_t AdsGetTableType(ads_handle table, uint16_t* type) {
  return withTable(table, [&](Table& t) { return give(type, t.tableType()); });
}

uint32_t AdsGetRecordLength(ads_handle table, uint32_t* length) {
  return withTable(table, [&](Table& t) { return give(length, t.layout().recordLength); });
}

uint32_t AdsGetNumFields(ads_handle table, uint16_t* count) {
  return withTable(table, [&](Table& t) {
    // The cast cuts the field count to 16 bits.
    return give(count, static_cast<uint16_t>(t.layout().fields.size()));
  });
}

uint32_t AdsGetFieldName(ads_handle table, uint16_t ordinal, char* buffer, uint16_t* length) {
  // ADS_FIELD turns the ordinal into the field argument that withField looks up.
  return withField(table, ADS_FIELD(ordinal), [&](Table&, const Field& f) {
    return giveText(f.name, buffer, length);
  });
}

uint32_t AdsGetFieldType(ads_handle table, const char* field, uint16_t* type) {
  return withField(table, field, [&](Table&, const Field& f) -> uint32_t {
    switch (f.type) {
      case 'L': return give<uint16_t>(type, ADS_LOGICAL);
      case 'N': return give<uint16_t>(type, ADS_NUMERIC);
      case 'D': return give<uint16_t>(type, ADS_DATE);
      // Every letter other than L, N and D, C included, reports ADS_STRING.
      default: return give<uint16_t>(type, ADS_STRING);
    }
  });
}

uint32_t AdsGetFieldLength(ads_handle table, const char* field, uint32_t* length) {
  return withField(table, field,
                   [&](Table&, const Field& f) { return give<uint32_t>(length, f.width); });
}

uint32_t AdsGetFieldDecimals(ads_handle table, const char* field, uint16_t* decimals) {
  return withField(table, field,
                   [&](Table&, const Field& f) { return give(decimals, f.decimals); });
}

uint32_t AdsGotoTop(ads_handle table) {
  // The moves below only look up the handle and return Table's result unchanged.
  return withTable(table, [](Table& t) { return t.gotoTop(); });
}

uint32_t AdsGotoBottom(ads_handle table) {
  return withTable(table, [](Table& t) { return t.gotoBottom(); });
}

uint32_t AdsSkip(ads_handle table, int32_t count) {
  return withTable(table, [&](Table& t) { return t.skip(count); });
}

uint32_t AdsGotoRecord(ads_handle table, uint32_t recNo) {
  return withTable(table, [&](Table& t) { return t.gotoRecord(recNo); });
}

uint32_t AdsRefreshRecord(ads_handle table) {
  return withTable(table, [](Table& t) { return t.refresh(); });
}

uint32_t AdsAtBOF(ads_handle table, uint16_t* flag) {
  return withTable(table, [&](Table& t) { return give<uint16_t>(flag, t.atBof()); });
}

uint32_t AdsAtEOF(ads_handle table, uint16_t* flag) {
  return withTable(table, [&](Table& t) { return give<uint16_t>(flag, t.atEof()); });
}

uint32_t AdsIsFound(ads_handle table, uint16_t* flag) {
  return withTable(table, [&](Table& t) { return give<uint16_t>(flag, t.found()); });
}

uint32_t AdsGetRecordNum(ads_handle table, uint16_t option, uint32_t* recNo) {
  // The option is checked before the handle, so a bad option with a bad handle gives
  // ADS_E_INVALID_ARGUMENT.
  if (!countOption(option)) return ADS_E_INVALID_ARGUMENT;
  return withTable(table, [&](Table& t) { return give(recNo, t.recordNumber()); });
}

uint32_t AdsGetRecordCount(ads_handle table, uint16_t option, uint32_t* count) {
  if (!countOption(option)) return ADS_E_INVALID_ARGUMENT;
  return withTable(table, [&](Table& t) { return give(count, t.recordCount()); });
}

uint32_t AdsAppendRecord(ads_handle table) {
  return withTable(table, [](Table& t) { return t.append(); });
}

uint32_t AdsSetString(ads_handle table, const char* field, const char* text, uint32_t length) {
  // A null text is refused only with a nonzero length; null with length 0 writes an empty string.
  if (!text && length) return ADS_E_INVALID_ARGUMENT;
  return withField(table, field, [&](Table& t, const Field& f) {
    return t.setText(f, std::string_view(text ? text : "", length));
  });
}

uint32_t AdsGetField(ads_handle table, const char* field, char* buffer, uint32_t* length,
                     uint16_t option) {
  // Only ADS_NONE is accepted.
  if (option != ADS_NONE) return ADS_E_INVALID_ARGUMENT;
  return withField(table, field, [&](Table& t, const Field& f) -> uint32_t {
    // scratch lives until giveText has copied, so getText may point text into it.
    std::string scratch;
    std::string_view text;
    if (uint32_t rc = t.getText(f, &scratch, &text)) return rc;
    return giveText(text, buffer, length);
  });
}

uint32_t AdsSetFieldRaw(ads_handle table, const char* field, const char* data, uint32_t length) {
  // The same rule as AdsSetString applies: null data passes only with length 0.
  if (!data && length) return ADS_E_INVALID_ARGUMENT;
  return withField(table, field, [&](Table& t, const Field& f) {
    return t.setRaw(f, std::string_view(data ? data : "", length));
  });
}

uint32_t AdsGetFieldRaw(ads_handle table, const char* field, char* buffer, uint32_t* length) {
  return withField(table, field, [&](Table& t, const Field& f) -> uint32_t {
    std::string_view bytes;
    if (uint32_t rc = t.getRaw(f, &bytes)) return rc;
    // Raw bytes also go through giveText, so a zero byte follows them when room is left.
    return giveText(bytes, buffer, length);
  });
}

uint32_t AdsDeleteRecord(ads_handle table) {
  // Deleting and recalling are the same call, with the flag true or false.
  return withTable(table, [](Table& t) { return t.markDeleted(true); });
}

uint32_t AdsIsRecordDeleted(ads_handle table, uint16_t* deleted) {
  return withTable(table, [&](Table& t) -> uint32_t {
    bool flag = false;
    // When isDeleted fails, its code is returned and *deleted is left unwritten.
    if (uint32_t rc = t.isDeleted(&flag)) return rc;
    return give<uint16_t>(deleted, flag);
  });
}

uint32_t AdsRecallRecord(ads_handle table) {
  return withTable(table, [](Table& t) { return t.markDeleted(false); });
}

uint32_t AdsPackTable(ads_handle table) {
  return withTable(table, [](Table& t) { return t.pack(); });
}

uint32_t AdsLockRecord(ads_handle table, uint32_t recNo) {
  // The record number is passed on to Table unchecked.
  return withTable(table, [&](Table& t) { return t.lockRecord(recNo); });
}

uint32_t AdsUnlockRecord(ads_handle table, uint32_t recNo) {
  return withTable(table, [&](Table& t) { return t.unlockRecord(recNo); });
}

uint32_t AdsLockTable(ads_handle table) {
  return withTable(table, [](Table& t) { return t.lockTable(); });
}

uint32_t AdsUnlockTable(ads_handle table) {
  return withTable(table, [](Table& t) { return t.unlockTable(); });
}

uint32_t AdsIsRecordLocked(ads_handle table, uint32_t recNo, uint16_t* locked) {
  return withTable(table, [&](Table& t) -> uint32_t {
    bool flag = false;
    if (uint32_t rc = t.isRecordLocked(recNo, &flag)) return rc;
    return give<uint16_t>(locked, flag);
  });
}

// These statement calls ignore their arguments and always give ADS_E_NOT_SUPPORTED.
uint32_t AdsCreateSQLStatement(ads_handle, ads_handle*) { return ADS_E_NOT_SUPPORTED; }
uint32_t AdsStmtSetTableType(ads_handle, uint16_t) { return ADS_E_NOT_SUPPORTED; }
uint32_t AdsExecuteSQLDirect(ads_handle, const char*, ads_handle*) { return ADS_E_NOT_SUPPORTED; }
uint32_t AdsCloseSQLStatement(ads_handle) { return ADS_E_NOT_SUPPORTED; }

uint32_t AdsApplicationExit(void) {
  // Tables are closed while the environment is still set. closeAll's code is returned, though the
  // clear happens either way.
  const uint32_t rc = state().closeAll();
  engine::useEnv(nullptr);
  return rc;
}

uint32_t ZernEngineUseEnv(void* env) {
  // Any pointer, null included, is taken as the os::Env to use, and ADS_OK is always returned.
  engine::useEnv(static_cast<os::Env*>(env));
  return ADS_OK;
}

}  // extern "C"
