// The seam between the engine drivers and the table engine: every engine
// call of this folder goes through the table that engine() returns. It holds
// the engine library's own functions unless a test has installed another
// table (for instance one that records each call and then forwards it).
#pragma once

#include "engine/ace.h"

namespace ads {

// The engine functions the drivers use, in the order of the engine header.
#define ZERN_ENGINE_FUNCTIONS(X)                                              \
  X(AdsSetDateFormat) X(AdsSetDefault) X(AdsShowDeleted) X(AdsSetEpoch)       \
  X(AdsSetExact) X(AdsSetSearchPath) X(AdsSetDecimals) X(AdsSetServerType)    \
  X(AdsCreateTable) X(AdsOpenTable) X(AdsCloseTable) X(AdsGetHandleType)      \
  X(AdsGetTableAlias) X(AdsGetTableType) X(AdsGetRecordLength)                \
  X(AdsGetNumFields) X(AdsGetFieldName) X(AdsGetFieldType)                    \
  X(AdsGetFieldLength) X(AdsGetFieldDecimals) X(AdsGotoTop) X(AdsGotoBottom)  \
  X(AdsSkip) X(AdsGotoRecord) X(AdsRefreshRecord) X(AdsAtBOF) X(AdsAtEOF)     \
  X(AdsIsFound) X(AdsGetRecordNum) X(AdsGetRecordCount) X(AdsAppendRecord)    \
  X(AdsSetString) X(AdsGetField) X(AdsSetFieldRaw) X(AdsGetFieldRaw)         \
  X(AdsDeleteRecord) X(AdsIsRecordDeleted) X(AdsPackTable) X(AdsLockRecord)   \
  X(AdsUnlockRecord) X(AdsLockTable) X(AdsUnlockTable) X(AdsIsRecordLocked)   \
  X(AdsCreateSQLStatement) X(AdsStmtSetTableType) X(AdsExecuteSQLDirect)      \
  X(AdsCloseSQLStatement) X(AdsApplicationExit)

struct EngineApi {
#define ZERN_ENGINE_MEMBER(fn) decltype(&::fn) fn;
  ZERN_ENGINE_FUNCTIONS(ZERN_ENGINE_MEMBER)
#undef ZERN_ENGINE_MEMBER
};

// The table of the engine library's own functions.
const EngineApi& realEngine();

// The table in force.
const EngineApi& engine();

// Puts another table in force (nullptr: the real one again); returns the
// table that was in force. The table must outlive its use.
const EngineApi* installEngineApi(const EngineApi* api);

// Hands the program's Env in force (os::Env::current()) to the engine
// library (ZernEngineUseEnv), which otherwise works through its own: a
// fault-injecting Env that a test puts under the program then reaches the
// engine's files too. Called when the driver starts work: at registration
// and before every create and open. Not an engine call of the table
// above, so a recording table does not see it.
void handEnvToEngine();

}  // namespace ads
