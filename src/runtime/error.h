// Runtime errors: the error record, handing a raised error to the installed
// handler, and the unrecoverable errors that end the run at once.
//
// States of one error: raised -> handed to the handler -> answered
// (Retry: the raiser repeats its step and may raise the same record again
// with tries raised; Default: the operation fails quietly; Break: the
// operation gives up, and the run ends at the next step boundary when a
// quit was requested).
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "runtime/value.h"

namespace rt {

// Generic codes (the kind of failure, the same across subsystems).
enum GenCode : std::uint16_t {
  EG_ARG = 1,
  EG_BOUND = 2,
  EG_STROVERFLOW = 3,
  EG_NUMOVERFLOW = 4,
  EG_ZERODIV = 5,
  EG_NUMERR = 6,
  EG_SYNTAX = 7,
  EG_COMPLEXITY = 8,
  EG_MEM = 11,
  EG_NOFUNC = 12,
  EG_NOMETHOD = 13,
  EG_NOVAR = 14,
  EG_NOALIAS = 15,
  EG_NOVARMETHOD = 16,
  EG_BADALIAS = 17,
  EG_DUPALIAS = 18,
  EG_CREATE = 20,
  EG_OPEN = 21,
  EG_CLOSE = 22,
  EG_READ = 23,
  EG_WRITE = 24,
  EG_PRINT = 25,
  EG_UNSUPPORTED = 30,
  EG_LIMIT = 31,
  EG_CORRUPTION = 32,
  EG_DATATYPE = 33,
  EG_DATAWIDTH = 34,
  EG_NOTABLE = 35,
  EG_NOORDER = 36,
  EG_SHARED = 37,
  EG_UNLOCKED = 38,
  EG_READONLY = 39,
  EG_APPENDLOCK = 40,
  EG_LOCK = 41,
};

// Permission flag word.
enum ErrorFlag : std::uint16_t {
  EF_CANRETRY = 1,
  EF_CANSUBSTITUTE = 2,
  EF_CANDEFAULT = 4,
  // The pair a failed file step offers: try it again, or let it fail.
  EF_RETRY_OR_DEFAULT = EF_CANRETRY | EF_CANDEFAULT,
};

// Subcodes: what exactly failed, within the subsystem that raised it. The
// same number means different things in different subsystems.
enum SubCode : std::uint16_t {
  // A table driver's own (its subsystem), mapped by genCodeForSubcode.
  SUB_OPEN = 1001,
  SUB_CREATE = 1004,
  SUB_READ = 1010,
  SUB_WRITE = 1011,
  SUB_CORRUPTION = 1012,
  SUB_DATATYPE = 1020,
  SUB_DATAWIDTH = 1021,
  SUB_UNLOCKED = 1022,
  SUB_SHARED = 1023,
  SUB_APPENDLOCK = 1024,
  SUB_READONLY = 1025,
  SUB_LOCK = 1038,
  // The table commands' ("DBCMD").
  SUB_CMD_BADARGUMENT = 1003,   // a required argument of the wrong kind
  SUB_CMD_USENOFILE = 1005,     // DBUSEAREA without a file name
  SUB_CMD_BADALIAS = 1010,      // an alias that breaks the alias rule
  SUB_CMD_DUPALIAS = 1011,      // an alias bound to another work area
  SUB_CMD_BADSTRUCTURE = 1014,  // DBCREATE without a file name or with a bad structure
  SUB_CMD_BADDRIVER = 1015,     // a driver name that is not registered
  SUB_CMD_NOTABLE = 2001,       // "Workarea not in use"
  // The base system's ("BASE").
  SUB_BASE_NOFUNC = 1001,   // a routine that does not exist
  SUB_BASE_NOALIAS = 1002,  // an alias that names no work area
  SUB_BASE_NOVAR = 1003,    // a variable or field that does not exist
};

enum Severity : std::uint16_t { ES_WHOCARES = 0, ES_WARNING = 1, ES_ERROR = 2, ES_CATASTROPHIC = 3 };

// The platform's error object ("ERROR").
struct ErrorRecord {
  std::uint16_t genCode = 0;
  std::uint16_t subCode = 0;
  std::string subsystem;    // empty at raise -> "BASE"
  std::string description;  // empty at raise -> English text of genCode
  std::string operation;
  std::string fileName;
  std::uint16_t osCode = 0;
  std::uint16_t severity = ES_ERROR;
  std::uint16_t flags = 0;  // ErrorFlag bits
  std::uint16_t tries = 0;
  Value args;               // list of the failing call's arguments, or Nil
  Value cargo;
  std::string procName;     // where the error was created
  int procLine = 0;
  std::string moduleName;

  bool canRetry() const { return flags & EF_CANRETRY; }
  bool canDefault() const { return flags & EF_CANDEFAULT; }
  bool canSubstitute() const { return flags & EF_CANSUBSTITUTE; }

  // Sets the generic code and replaces the description with its English text.
  void setGenCode(std::uint16_t code);
};

// A new record with severity error and the creating routine, line and
// module taken from the innermost call-stack frame.
ErrorRecord newError(std::uint16_t genCode, std::uint16_t subCode,
                     const std::string& subsystem = "",
                     const std::string& operation = "",
                     std::uint16_t flags = 0);

// English text of a generic code ("" for unknown or unused codes).
const char* genCodeText(std::uint16_t genCode);

// Generic code for a driver subcode reported alone: SUB_OPEN -> EG_OPEN,
// SUB_CREATE -> EG_CREATE, and so on for each SUB_ name of a driver above
// (1001->21, 1004->20, 1010->23, 1011->24, 1012->32, 1020->33, 1021->34,
//  1022->38, 1023->37, 1024->40, 1025->39, 1038->41), any other -> 30.
std::uint16_t genCodeForSubcode(std::uint16_t subCode);

// Windows error code for a failed file operation as the record carries it:
// "already exists" (183) is reported as 5.
std::uint16_t reportedOsCode(std::uint32_t windowsCode);

enum class Answer { Retry, Default, Break };

// The handler answers with a logical (true = retry, false = default) or
// requests the end of the run (requestQuit) and returns anything.
using ErrorHandler = std::function<Value(ErrorRecord&)>;

// Installs the handler through which every raised error passes; returns the
// one it replaces. An empty handler means none is installed.
ErrorHandler installErrorHandler(ErrorHandler handler);

// The platform's minimal handler: prints "Error!" and the record's lines to
// standard output and ends the run (unrecoverable path is not used; it
// requests quit and exits with code 1).
Value minimalErrorHandler(ErrorRecord& e);

// Hands a raised error to the handler (the steps: pending request -> Break;
// no handler -> 9002; nesting limit (setting 203) reached -> 9003; call;
// quit requested meanwhile -> Break; answer not allowed -> 9001; Retry
// raises tries). Fills in the default subsystem and description first.
Answer raise(ErrorRecord& e);

// Number of handler calls in progress.
int errorNesting();

// The run's last operating-system error code (set by raise to OSCODE).
std::uint16_t lastOsError();

// --- requests that end the run or break out of it ---
void requestQuit();        // end of the run (the handler's Quit)
void requestBreak();       // break out of the running sequence
bool quitRequested();
bool breakRequested();
bool requestPending();     // either of the above
void clearRequests();      // platform stop clears them first

// Thrown at a step boundary of a routine body when a quit is pending; the
// platform's initialisation catches it and returns as after a normal return.
struct QuitRun {};

// Throws QuitRun when a request is pending. Routine bodies (MAIN) call it
// after every step.
void stepBoundary();

// --- error level (exit code at the orderly stop) ---
void setErrorLevel(int level);
int errorLevel();
Value ERRORLEVEL(const Args& args);  // platform routine

// --- unrecoverable errors ---
// Shown by the GUI kit when installed; the default prints to standard error.
using UnrecoverableNotifier =
    std::function<void(const std::string& caption, const std::string& text)>;
void setUnrecoverableNotifier(UnrecoverableNotifier n);

// Appends ownText (when not empty) to "error.log" in the current folder,
// shows "Unrecoverable error <code>: " with ownText or the code's English
// text, and ends the process with exit code 1 at once: no exit procedure,
// no table closed.
[[noreturn]] void unrecoverable(std::uint32_t code, const std::string& ownText = "");

// English text of an unrecoverable error number (9001 "Error recovery
// failure", 9002 "No ERRORBLOCK() for error", 9003 "Too many recursive error
// handler calls", 9004 "RDD invalid or failed to load", 9013 "No starting
// procedure").
const char* unrecoverableText(std::uint32_t code);

// Test seam: replaces the process exit of unrecoverable() (which must still
// not return; a test hook throws).
void setProcessExit(std::function<void(int)> exitFn);

}  // namespace rt
