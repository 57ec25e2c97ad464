// The recording engine table (see test_engine_recorder.h) and a few checks
// that it logs and forwards as it says.
#include "test_engine_recorder.h"

#include <gtest/gtest.h>

#include <sstream>

namespace adstest {

// The recorder that the free rec_ functions log into. The constructor sets it and the destructor
// resets it, so only the most recently built recorder receives calls.
EngineRecorder* EngineRecorder::active = nullptr;

namespace {

// Unanswered calls always go to realEngine(), whatever table installEngineApi replaced.
const ads::EngineApi& next() { return ads::realEngine(); }

// A null text logs as null; any other text logs quoted up to its terminating zero.
std::string q(const char* s) { return s ? "\"" + std::string(s) + "\"" : "null"; }
// Takes exactly n bytes, so "001xyz" with n 3 logs as "001".
std::string q(const char* s, std::uint32_t n) { return "\"" + std::string(s, n) + "\""; }

// Only a nonzero handle equal to lastHandle prints as "h". Any other handle, or any handle while
// no recorder is active, prints as its number.
std::string h(ads_handle handle) {
  EngineRecorder* r = EngineRecorder::active;
  if (r && handle != 0 && handle == r->lastHandle) return "h";
  return std::to_string(handle);
}

// A pointer value below 0x10000 is logged as a field ordinal (ADS_FIELD(2) logs 2); anything else
// is read and quoted as a field name.
std::string fieldArg(const char* field) {
  const auto v = reinterpret_cast<std::uintptr_t>(field);
  return v < 0x10000 ? std::to_string(v) : q(field);
}

// Joins the parts with ", " through a fold expression. For example, line("AdsSkip", "h", -1) gives
// "AdsSkip(h, -1)" and line("AdsApplicationExit") gives "AdsApplicationExit()".
template <typename... T>
std::string line(const char* fn, const T&... parts) {
  std::ostringstream os;
  os << fn << "(";
  bool first = true;
  ((os << (first ? "" : ", ") << parts, first = false), ...);
  os << ")";
  return os.str();
}

// Logs the call; true (with *rc set) when a queued number answers it.
bool logAndAnswer(const char* fn, const std::string& text, std::uint32_t* rc) {
  // The call is logged before the queue is checked, so answered calls appear in calls too. Numbers
  // are used front first, and an emptied queue stays in the map but answers nothing.
  EngineRecorder* r = EngineRecorder::active;
  r->calls.push_back(text);
  auto it = r->queued.find(fn);
  if (it == r->queued.end() || it->second.empty()) return false;
  *rc = it->second.front();
  it->second.pop_front();
  return true;
}

// The logged parts are formatted before `forwarded` runs, so in/out lengths show the value going
// in. `forwarded` is evaluated only when no number is queued, so an answered call never reaches
// the engine. `##__VA_ARGS__` drops the comma for calls that log no arguments.
#define LOGGED(fn, forwarded, ...)                                   \
  do {                                                               \
    std::uint32_t rc = 0;                                            \
    if (logAndAnswer(#fn, line(#fn, ##__VA_ARGS__), &rc)) return rc; \
    return forwarded;                                                \
  } while (0)

std::uint32_t rec_AdsSetDateFormat(const char* f) { LOGGED(AdsSetDateFormat, next().AdsSetDateFormat(f), q(f)); }
std::uint32_t rec_AdsSetDefault(const char* f) { LOGGED(AdsSetDefault, next().AdsSetDefault(f), q(f)); }
std::uint32_t rec_AdsShowDeleted(std::uint16_t s) { LOGGED(AdsShowDeleted, next().AdsShowDeleted(s), s); }
std::uint32_t rec_AdsSetEpoch(std::uint16_t y) { LOGGED(AdsSetEpoch, next().AdsSetEpoch(y), y); }
std::uint32_t rec_AdsSetExact(std::uint16_t e) { LOGGED(AdsSetExact, next().AdsSetExact(e), e); }
std::uint32_t rec_AdsSetSearchPath(const char* p) { LOGGED(AdsSetSearchPath, next().AdsSetSearchPath(p), q(p)); }
std::uint32_t rec_AdsSetDecimals(std::uint16_t d) { LOGGED(AdsSetDecimals, next().AdsSetDecimals(d), d); }
std::uint32_t rec_AdsSetServerType(std::uint16_t t) { LOGGED(AdsSetServerType, next().AdsSetServerType(t), t); }

// Written out instead of through LOGGED, so that a forwarded success can record the new handle. An
// answered call leaves *table and lastHandle untouched.
std::uint32_t rec_AdsCreateTable(ads_handle c, const char* name, const char* alias, std::uint16_t type,
                          std::uint16_t chars, std::uint16_t lockType, std::uint16_t rights,
                          std::uint16_t block, const char* fields, ads_handle* table) {
  std::uint32_t rc = 0;
  if (logAndAnswer("AdsCreateTable",
                   line("AdsCreateTable", c, q(name), q(alias), type, chars, lockType, rights,
                        block, q(fields)),
                   &rc)) {
    return rc;
  }
  rc = next().AdsCreateTable(c, name, alias, type, chars, lockType, rights, block, fields, table);
  // From here on, calls on this handle log as h.
  if (rc == 0) EngineRecorder::active->lastHandle = *table;
  return rc;
}

std::uint32_t rec_AdsOpenTable(ads_handle c, const char* name, const char* alias, std::uint16_t type,
                        std::uint16_t chars, std::uint16_t lockType, std::uint16_t rights,
                        std::uint32_t options, ads_handle* table) {
  std::uint32_t rc = 0;
  if (logAndAnswer("AdsOpenTable",
                   line("AdsOpenTable", c, q(name), q(alias), type, chars, lockType, rights,
                        options),
                   &rc)) {
    return rc;
  }
  rc = next().AdsOpenTable(c, name, alias, type, chars, lockType, rights, options, table);
  // Only a successful forwarded open moves lastHandle; a failed or answered open keeps the
  // previous one.
  if (rc == 0) EngineRecorder::active->lastHandle = *table;
  return rc;
}

std::uint32_t rec_AdsCloseTable(ads_handle t) { LOGGED(AdsCloseTable, next().AdsCloseTable(t), h(t)); }
// Logged through its raw number rather than h(), since the handle here need not be a table.
std::uint32_t rec_AdsGetHandleType(ads_handle x, std::uint16_t* t) { LOGGED(AdsGetHandleType, next().AdsGetHandleType(x, t), x); }
// *n is read for the log before the engine writes to it, so the line shows the buffer size passed
// in.
std::uint32_t rec_AdsGetTableAlias(ads_handle t, char* b, std::uint16_t* n) { LOGGED(AdsGetTableAlias, next().AdsGetTableAlias(t, b, n), h(t), *n); }
std::uint32_t rec_AdsGetTableType(ads_handle t, std::uint16_t* y) { LOGGED(AdsGetTableType, next().AdsGetTableType(t, y), h(t)); }
std::uint32_t rec_AdsGetRecordLength(ads_handle t, std::uint32_t* n) { LOGGED(AdsGetRecordLength, next().AdsGetRecordLength(t, n), h(t)); }
std::uint32_t rec_AdsGetNumFields(ads_handle t, std::uint16_t* n) { LOGGED(AdsGetNumFields, next().AdsGetNumFields(t, n), h(t)); }
std::uint32_t rec_AdsGetFieldName(ads_handle t, std::uint16_t o, char* b, std::uint16_t* n) { LOGGED(AdsGetFieldName, next().AdsGetFieldName(t, o, b, n), h(t), o, *n); }
std::uint32_t rec_AdsGetFieldType(ads_handle t, const char* f, std::uint16_t* y) { LOGGED(AdsGetFieldType, next().AdsGetFieldType(t, f, y), h(t), fieldArg(f)); }
std::uint32_t rec_AdsGetFieldLength(ads_handle t, const char* f, std::uint32_t* n) { LOGGED(AdsGetFieldLength, next().AdsGetFieldLength(t, f, n), h(t), fieldArg(f)); }
std::uint32_t rec_AdsGetFieldDecimals(ads_handle t, const char* f, std::uint16_t* d) { LOGGED(AdsGetFieldDecimals, next().AdsGetFieldDecimals(t, f, d), h(t), fieldArg(f)); }
std::uint32_t rec_AdsGotoTop(ads_handle t) { LOGGED(AdsGotoTop, next().AdsGotoTop(t), h(t)); }
std::uint32_t rec_AdsGotoBottom(ads_handle t) { LOGGED(AdsGotoBottom, next().AdsGotoBottom(t), h(t)); }
std::uint32_t rec_AdsSkip(ads_handle t, std::int32_t n) { LOGGED(AdsSkip, next().AdsSkip(t, n), h(t), n); }
std::uint32_t rec_AdsGotoRecord(ads_handle t, std::uint32_t n) { LOGGED(AdsGotoRecord, next().AdsGotoRecord(t, n), h(t), n); }
std::uint32_t rec_AdsRefreshRecord(ads_handle t) { LOGGED(AdsRefreshRecord, next().AdsRefreshRecord(t), h(t)); }
std::uint32_t rec_AdsAtBOF(ads_handle t, std::uint16_t* f) { LOGGED(AdsAtBOF, next().AdsAtBOF(t, f), h(t)); }
std::uint32_t rec_AdsAtEOF(ads_handle t, std::uint16_t* f) { LOGGED(AdsAtEOF, next().AdsAtEOF(t, f), h(t)); }
std::uint32_t rec_AdsIsFound(ads_handle t, std::uint16_t* f) { LOGGED(AdsIsFound, next().AdsIsFound(t, f), h(t)); }
std::uint32_t rec_AdsGetRecordNum(ads_handle t, std::uint16_t o, std::uint32_t* n) { LOGGED(AdsGetRecordNum, next().AdsGetRecordNum(t, o, n), h(t), o); }
std::uint32_t rec_AdsGetRecordCount(ads_handle t, std::uint16_t o, std::uint32_t* n) { LOGGED(AdsGetRecordCount, next().AdsGetRecordCount(t, o, n), h(t), o); }
std::uint32_t rec_AdsAppendRecord(ads_handle t) { LOGGED(AdsAppendRecord, next().AdsAppendRecord(t), h(t)); }
std::uint32_t rec_AdsSetString(ads_handle t, const char* f, const char* s, std::uint32_t n) { LOGGED(AdsSetString, next().AdsSetString(t, f, s, n), h(t), fieldArg(f), q(s, n), n); }
std::uint32_t rec_AdsGetField(ads_handle t, const char* f, char* b, std::uint32_t* n, std::uint16_t o) { LOGGED(AdsGetField, next().AdsGetField(t, f, b, n, o), h(t), fieldArg(f), *n, o); }
std::uint32_t rec_AdsSetFieldRaw(ads_handle t, const char* f, const char* s, std::uint32_t n) { LOGGED(AdsSetFieldRaw, next().AdsSetFieldRaw(t, f, s, n), h(t), fieldArg(f), q(s, n), n); }
std::uint32_t rec_AdsGetFieldRaw(ads_handle t, const char* f, char* b, std::uint32_t* n) { LOGGED(AdsGetFieldRaw, next().AdsGetFieldRaw(t, f, b, n), h(t), fieldArg(f), *n); }
std::uint32_t rec_AdsDeleteRecord(ads_handle t) { LOGGED(AdsDeleteRecord, next().AdsDeleteRecord(t), h(t)); }
std::uint32_t rec_AdsIsRecordDeleted(ads_handle t, std::uint16_t* d) { LOGGED(AdsIsRecordDeleted, next().AdsIsRecordDeleted(t, d), h(t)); }
std::uint32_t rec_AdsPackTable(ads_handle t) { LOGGED(AdsPackTable, next().AdsPackTable(t), h(t)); }
std::uint32_t rec_AdsLockRecord(ads_handle t, std::uint32_t n) { LOGGED(AdsLockRecord, next().AdsLockRecord(t, n), h(t), n); }
std::uint32_t rec_AdsUnlockRecord(ads_handle t, std::uint32_t n) { LOGGED(AdsUnlockRecord, next().AdsUnlockRecord(t, n), h(t), n); }
std::uint32_t rec_AdsLockTable(ads_handle t) { LOGGED(AdsLockTable, next().AdsLockTable(t), h(t)); }
std::uint32_t rec_AdsUnlockTable(ads_handle t) { LOGGED(AdsUnlockTable, next().AdsUnlockTable(t), h(t)); }
std::uint32_t rec_AdsIsRecordLocked(ads_handle t, std::uint32_t n, std::uint16_t* l) { LOGGED(AdsIsRecordLocked, next().AdsIsRecordLocked(t, n, l), h(t), n); }
std::uint32_t rec_AdsCreateSQLStatement(ads_handle c, ads_handle* s) { LOGGED(AdsCreateSQLStatement, next().AdsCreateSQLStatement(c, s), c); }
// Statement handles are logged as the fixed word stmt, never as a number or h.
std::uint32_t rec_AdsStmtSetTableType(ads_handle s, std::uint16_t t) { LOGGED(AdsStmtSetTableType, next().AdsStmtSetTableType(s, t), "stmt", t); }
std::uint32_t rec_AdsExecuteSQLDirect(ads_handle s, const char* sql, ads_handle* c) { LOGGED(AdsExecuteSQLDirect, next().AdsExecuteSQLDirect(s, sql, c), "stmt", q(sql)); }
std::uint32_t rec_AdsCloseSQLStatement(ads_handle s) { LOGGED(AdsCloseSQLStatement, next().AdsCloseSQLStatement(s), "stmt"); }
std::uint32_t rec_AdsApplicationExit() { LOGGED(AdsApplicationExit, next().AdsApplicationExit()); }

#undef LOGGED

// ZERN_ENGINE_FUNCTIONS lists every engine function. Each one gets a designated initializer
// pointing at its rec_ function, so each listed function needs a rec_ counterpart above.
const ads::EngineApi kRecording = {
#define ZERN_RECORDING(fn) .fn = rec_##fn,
    ZERN_ENGINE_FUNCTIONS(ZERN_RECORDING)
#undef ZERN_RECORDING
};

}  // namespace

EngineRecorder::EngineRecorder() {
  // active is set before installing, so the first call routed through kRecording already finds
  // this recorder.
  active = this;
  // Kept so the destructor can put back whatever table was in force, not always the real one.
  previous_ = ads::installEngineApi(&kRecording);
}

EngineRecorder::~EngineRecorder() {
  // The old table goes back before active is cleared; nesting two recorders would leave active
  // null after the inner one ends.
  ads::installEngineApi(previous_);
  active = nullptr;
}

// Handle 12 is not lastHandle, so it logs as 12. The ordinal logs as 2, and length 31 as the value
// going in. Queuing 0 answers AdsSetString with success without reaching the engine.
TEST(EngineRecorder, LogsArgumentsAndAnswersQueuedNumbers) {
  EngineRecorder r;
  r.answer("AdsSetServerType", 7);
  EXPECT_EQ(ads::engine().AdsSetServerType(1), 7u);
  r.answer("AdsGotoRecord", 5022);
  EXPECT_EQ(ads::engine().AdsGotoRecord(12, 5), 5022u);
  char buffer[40];
  std::uint32_t length = 31;
  r.answer("AdsGetField", 5068);
  ads::engine().AdsGetField(12, ADS_FIELD(2), buffer, &length, 0);
  r.answer("AdsSetString", 0);
  ads::engine().AdsSetString(12, "CODIGO", "001xyz", 3);
  EXPECT_EQ(r.calls, (std::vector<std::string>{
                         "AdsSetServerType(1)",
                         "AdsGotoRecord(12, 5)",
                         "AdsGetField(12, 2, 31, 0)",
                         "AdsSetString(12, \"CODIGO\", \"001\", 3)",
                     }));
}

// Within the scope the recording table is in force; afterwards the table from before, here the
// real engine, is back.
TEST(EngineRecorder, RestoresTheTableInForce) {
  const ads::EngineApi* before = &ads::engine();
  {
    EngineRecorder r;
    EXPECT_NE(&ads::engine(), before);
  }
  EXPECT_EQ(&ads::engine(), before);
  EXPECT_EQ(&ads::engine(), &ads::realEngine());
}

}  // namespace adstest
