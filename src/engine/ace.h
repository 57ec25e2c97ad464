/* The table engine's C interface. Every function returns an engine number:
   0 for success, else one of the ADS_E* numbers below. Handles are 32-bit.
   Where a function takes a field name, a field ordinal may be passed in its
   place as ADS_FIELD(n): a pointer value below 0x10000 is read as an
   ordinal (1 for the first field).

   Tables are DBF files (src/dbffile). Names follow Windows rules: "\" and
   "/" both separate folders, letters match any case on disk, a name
   without extension gets ".DBF", and a name without folder is looked for in
   the AdsSetDefault folder, then the AdsSetSearchPath folders, else it is
   the current (or default) folder's.

   Text out-arguments (alias, field name, field value): *length going in is
   the room in the buffer; a text that fits is copied whole, with a zero
   byte after it when room is left, and *length set to its length; a longer
   text gives ADS_E_DATA_TOO_LONG and *length the length it needs.

   Connections: only 0 (the local engine) is accepted. The character type,
   lock type, rights checking and memo block size arguments are accepted
   and have no effect (no memo fields, one character set, engine locking).
   The SQL statement calls answer ADS_E_NOT_SUPPORTED. */
#ifndef ZERN_ENGINE_ACE_H
#define ZERN_ENGINE_ACE_H

#include <stdint.h>

/* The library exports these functions and nothing else. */
#define ZERN_ACE_API __attribute__((visibility("default")))

#ifdef __cplusplus
extern "C" {
#endif

typedef uint32_t ads_handle;

#define ADS_FIELD(n) ((const char*)(uintptr_t)(n))

/* Engine numbers. */
#define ADS_OK 0
#define ADS_E_OPEN_FAILED 1001        /* the table file could not be opened: access refused */
#define ADS_E_NO_SUCH_FILE 5019        /* the named table file does not exist */
#define ADS_E_INVALID_ARGUMENT 5000   /* an argument is missing or out of range, or a text that is no logical, date or number for its field */
#define ADS_E_DATA_TOO_LONG 5003      /* the value does not fit: the caller's buffer, or a field's width (number, raw bytes) */
#define ADS_E_INVALID_HANDLE 5018     /* no open table or statement has this handle */
#define ADS_E_INVALID_RECORD 5022     /* go to (or lock) a record number beyond the table */
#define ADS_E_FIELD_NOT_FOUND 5024    /* no field of that name or ordinal */
#define ADS_E_RECORD_NOT_LOCKED 5035  /* a write on a shared table needs a lock it lacks */
#define ADS_E_NOT_LOCKED 5064         /* unlock of something that was not locked */
#define ADS_E_NO_CURRENT_RECORD 5068  /* no current record (at an end of the table) */
#define ADS_E_READ_ONLY 5072          /* write to a table opened read-only */
#define ADS_E_LOCKED_BY_OTHER 5087    /* a lock refused: the record or table is locked by another user */
#define ADS_E_TABLE_LOCKED 5062       /* an append blocked by another user's table lock */
#define ADS_E_FIELD_TYPE 5012         /* unknown or unsupported field type in a create, or in a table being opened */
#define ADS_E_TABLE_TYPE 5020         /* table type not supported: only 1, 2 and 4 (DBF files); 3 (ADT) is refused */
#define ADS_E_NOT_SUPPORTED 5004      /* the call is not supported by this engine */
#define ADS_E_CORRUPT 5032            /* the table file is not a valid table (or could not be read) */
#define ADS_E_WRITE 5013              /* the file could not be written (disk full, ...); the record stays changed */
#define ADS_E_CREATE 5011             /* the table file could not be created */
#define ADS_E_IN_USE 7008             /* the table is open for exclusive use elsewhere, or an exclusive open meets another open */
#define ADS_E_FIELD_DEF 5040          /* a malformed field list piece: name, width, decimals or a repeated name */
#define ADS_E_NOT_EXCLUSIVE 5036      /* the operation (pack) needs the table open for exclusive use */

/* Table types. */
#define ADS_NTX 1
#define ADS_CDX 2
#define ADS_ADT 3
#define ADS_VFP 4

/* Open options. */
#define ADS_EXCLUSIVE 1
#define ADS_READONLY 2
#define ADS_SHARED 4

/* Record-count and record-number options: both count every record (this
   engine has no filters; deleted records count too). */
#define ADS_IGNOREFILTERS 2
#define ADS_RESPECTFILTERS 6

/* AdsGetField option: the value as stored (the only one). */
#define ADS_NONE 0

/* Server types (AdsSetServerType): only the local server is there. */
#define ADS_LOCAL_SERVER 1

/* Handle types (AdsGetHandleType). */
#define ADS_CONNECTION 1
#define ADS_TABLE 3
#define ADS_DATABASE_CONNECTION 6

/* Field types (AdsGetFieldType). */
#define ADS_LOGICAL 1
#define ADS_NUMERIC 2
#define ADS_DATE 3
#define ADS_STRING 4
#define ADS_MEMO 5

/* Settings, for every table of the process. The date format ("DD", "MM",
   "YY" or "YYYY" with other characters between) and the epoch serve date
   fields read and written as text; exactness and decimals are kept but
   change nothing here (no comparisons; numbers follow their fields). */
ZERN_ACE_API uint32_t AdsSetDateFormat(const char* format);
ZERN_ACE_API uint32_t AdsSetDefault(const char* folder);
ZERN_ACE_API uint32_t AdsShowDeleted(uint16_t show);
ZERN_ACE_API uint32_t AdsSetEpoch(uint16_t year);
ZERN_ACE_API uint32_t AdsSetExact(uint16_t exact);
ZERN_ACE_API uint32_t AdsSetSearchPath(const char* path);
ZERN_ACE_API uint32_t AdsSetDecimals(uint16_t decimals);
ZERN_ACE_API uint32_t AdsSetServerType(uint16_t type);

/* Creates (replacing a file of that name that no open holds) and opens the
   table for exclusive use. Field list: "name,type[,width[,decimals]];..."
   with the types C (width 1..65535), L, D and N (width 1..32). A create
   that cannot write the new table's bytes removes the file again and
   answers ADS_E_WRITE. */
ZERN_ACE_API uint32_t AdsCreateTable(ads_handle connection, const char* name, const char* alias,
                        uint16_t tableType, uint16_t charType, uint16_t lockType,
                        uint16_t rightsCheck, uint16_t memoBlockSize,
                        const char* fields, ads_handle* table);
/* options: ADS_EXCLUSIVE or ADS_SHARED (neither: shared), plus
   ADS_READONLY. The record count is taken from the file size. */
ZERN_ACE_API uint32_t AdsOpenTable(ads_handle connection, const char* name, const char* alias,
                      uint16_t tableType, uint16_t charType, uint16_t lockType,
                      uint16_t rightsCheck, uint32_t options, ads_handle* table);
/* Writes the changed record and, after appends or a pack, the header; an
   exclusive writer also rewrites a header whose count disagrees with the
   records in the file. A failed write is returned (ADS_E_WRITE), and the
   table is closed all the same: a new record that never reached the file
   is not counted, so the header claims only records the file holds. */
ZERN_ACE_API uint32_t AdsCloseTable(ads_handle table);
ZERN_ACE_API uint32_t AdsGetHandleType(ads_handle handle, uint16_t* type);
ZERN_ACE_API uint32_t AdsGetTableAlias(ads_handle table, char* buffer, uint16_t* length);
ZERN_ACE_API uint32_t AdsGetTableType(ads_handle table, uint16_t* type);
ZERN_ACE_API uint32_t AdsGetRecordLength(ads_handle table, uint32_t* length);

ZERN_ACE_API uint32_t AdsGetNumFields(ads_handle table, uint16_t* count);
ZERN_ACE_API uint32_t AdsGetFieldName(ads_handle table, uint16_t ordinal, char* buffer, uint16_t* length);
ZERN_ACE_API uint32_t AdsGetFieldType(ads_handle table, const char* field, uint16_t* type);
ZERN_ACE_API uint32_t AdsGetFieldLength(ads_handle table, const char* field, uint32_t* length);
ZERN_ACE_API uint32_t AdsGetFieldDecimals(ads_handle table, const char* field, uint16_t* decimals);

/* Moves. A changed record is written before the cursor leaves it. Deleted
   records are passed over while AdsShowDeleted(0) is in force. Off the
   records the cursor stands on the phantom record after the last (record
   number 0, no current record): after the last record (EOF), or on an
   empty table (BOF and EOF). A skip before the first record stands on the
   first, with BOF. AdsGotoRecord 0 goes to the phantom record, and so
   does a go to a hidden record; beyond the count it answers
   ADS_E_INVALID_RECORD and stays. AdsIsFound answers 0 (no seeks). */
ZERN_ACE_API uint32_t AdsGotoTop(ads_handle table);
ZERN_ACE_API uint32_t AdsGotoBottom(ads_handle table);
ZERN_ACE_API uint32_t AdsSkip(ads_handle table, int32_t count);
ZERN_ACE_API uint32_t AdsGotoRecord(ads_handle table, uint32_t recNo);
ZERN_ACE_API uint32_t AdsRefreshRecord(ads_handle table);
ZERN_ACE_API uint32_t AdsAtBOF(ads_handle table, uint16_t* flag);
ZERN_ACE_API uint32_t AdsAtEOF(ads_handle table, uint16_t* flag);
ZERN_ACE_API uint32_t AdsIsFound(ads_handle table, uint16_t* flag);
ZERN_ACE_API uint32_t AdsGetRecordNum(ads_handle table, uint16_t option, uint32_t* recNo);
ZERN_ACE_API uint32_t AdsGetRecordCount(ads_handle table, uint16_t option, uint32_t* count);

/* The new blank record becomes current. On a shared table it is written at
   once and locked for this table. Writes to a shared table need the record
   or the table locked (ADS_E_RECORD_NOT_LOCKED). A table holds at most
   0xFFFFFFFE records; an append past them answers ADS_E_WRITE.
   After a failed write (a move or an append that could not write the
   record it left, an append with no room for its record) the record and
   the cursor stay where they were, and the field calls below answer
   ADS_E_WRITE until a move or an append succeeds. */
ZERN_ACE_API uint32_t AdsAppendRecord(ads_handle table);
/* Values as text: C cut to the width or padded with blanks; L "T" or "F";
   D in the date format; N rounded to the decimals and right-aligned
   (ADS_E_DATA_TOO_LONG when it needs more than the width). The raw calls
   take and give the field's bytes (padded with blanks when shorter). */
ZERN_ACE_API uint32_t AdsSetString(ads_handle table, const char* field, const char* text, uint32_t length);
ZERN_ACE_API uint32_t AdsGetField(ads_handle table, const char* field, char* buffer, uint32_t* length,
                     uint16_t option);
ZERN_ACE_API uint32_t AdsSetFieldRaw(ads_handle table, const char* field, const char* data, uint32_t length);
ZERN_ACE_API uint32_t AdsGetFieldRaw(ads_handle table, const char* field, char* buffer, uint32_t* length);
ZERN_ACE_API uint32_t AdsDeleteRecord(ads_handle table);
ZERN_ACE_API uint32_t AdsIsRecordDeleted(ads_handle table, uint16_t* deleted);
ZERN_ACE_API uint32_t AdsRecallRecord(ads_handle table);
/* Removes the deleted records; needs exclusive use. Ends at the top. */
ZERN_ACE_API uint32_t AdsPackTable(ads_handle table);

/* Locks between opens of a shared table (record 0: the current one); on an
   exclusive table every lock is granted. Unlocks of what is not locked
   answer ADS_E_NOT_LOCKED; AdsUnlockTable releases every lock. */
ZERN_ACE_API uint32_t AdsLockRecord(ads_handle table, uint32_t recNo);
ZERN_ACE_API uint32_t AdsUnlockRecord(ads_handle table, uint32_t recNo);
ZERN_ACE_API uint32_t AdsLockTable(ads_handle table);
ZERN_ACE_API uint32_t AdsUnlockTable(ads_handle table);
ZERN_ACE_API uint32_t AdsIsRecordLocked(ads_handle table, uint32_t recNo, uint16_t* locked);

ZERN_ACE_API uint32_t AdsCreateSQLStatement(ads_handle connection, ads_handle* statement);
ZERN_ACE_API uint32_t AdsStmtSetTableType(ads_handle statement, uint16_t tableType);
ZERN_ACE_API uint32_t AdsExecuteSQLDirect(ads_handle statement, const char* sql, ads_handle* cursor);
ZERN_ACE_API uint32_t AdsCloseSQLStatement(ads_handle statement);

/* Closes every open table, and the engine goes back to its own Env; the
   first failure of a close is returned. */
ZERN_ACE_API uint32_t AdsApplicationExit(void);

/* The operating-system layer the engine reaches files and the clock
   through. env is an os::Env* of the host (src/os/env.h), passed as an
   opaque pointer, or NULL for the engine's own (the real one, the start
   value). The engine uses the host's Env until the next call or
   AdsApplicationExit, so the host keeps it alive that long; a table keeps
   the file it opened through it. The engine driver hands over the
   program's Env in force when it registers and before each create and
   open, so that a fault-injecting Env a test puts under the program
   reaches the engine's files as well; tests of the engine alone hand one
   over themselves. */
ZERN_ACE_API uint32_t ZernEngineUseEnv(void* env);

#ifdef __cplusplus
}
#endif

#endif
