// The error record and the fixed tables around it: the English texts of
// the generic codes, the generic code of a driver subcode reported alone,
// and the operating-system code as a record carries it.
#include <array>

#include "runtime/callstack.h"
#include "runtime/error.h"

namespace rt {

namespace {
// Index = generic code; codes 9, 10, 19 and 26 to 29 have no text.
constexpr std::array<const char*, 42> kGenCodeTexts = {
    "Unknown error",                // 0
    "Argument error",               // 1
    "Bound error",                  // 2
    "String overflow",              // 3
    "Numeric overflow",             // 4
    "Zero divisor",                 // 5
    "Numeric error",                // 6
    "Syntax error",                 // 7
    "Operation too complex",        // 8
    "",                             // 9
    "",                             // 10
    "Memory low",                   // 11
    "Undefined function",           // 12
    "No exported method",           // 13
    "Variable does not exist",      // 14
    "Alias does not exist",         // 15
    "No exported variable",         // 16
    "Illegal characters in alias",  // 17
    "Alias already in use",         // 18
    "",                             // 19
    "Create error",                 // 20
    "Open error",                   // 21
    "Close error",                  // 22
    "Read error",                   // 23
    "Write error",                  // 24
    "Print error",                  // 25
    "",                             // 26
    "",                             // 27
    "",                             // 28
    "",                             // 29
    "Operation not supported",      // 30
    "Limit exceeded",               // 31
    "Corruption detected",          // 32
    "Data type error",              // 33
    "Data width error",             // 34
    "Workarea not in use",          // 35
    "Workarea not indexed",         // 36
    "Exclusive required",           // 37
    "Lock required",                // 38
    "Write not allowed",            // 39
    "Append lock failed",           // 40
    "Lock Failure",                 // 41
};
}  // namespace

// The code indexes the table directly. Any code above 41 gives "" instead of reading past the
// array. Codes with an empty slot (9, 10, 19 and 26 to 29) also give "", so raise leaves such a
// record's description empty.
const char* genCodeText(std::uint16_t genCode) {
  return genCode < kGenCodeTexts.size() ? kGenCodeTexts[genCode] : "";
}

// This overwrites any description already set, even with "" for a code that has no text. To keep a
// custom description, set it after calling this, not before.
void ErrorRecord::setGenCode(std::uint16_t code) {
  genCode = code;
  description = genCodeText(code);
}

// Subsystem and description may stay empty here, because raise later fills in "BASE" and the
// code's English text.
ErrorRecord newError(std::uint16_t genCode, std::uint16_t subCode,
                     const std::string& subsystem, const std::string& operation,
                     std::uint16_t flags) {
  ErrorRecord e;
  e.genCode = genCode;
  e.subCode = subCode;
  e.subsystem = subsystem;
  e.operation = operation;
  e.flags = flags;
  e.severity = ES_ERROR;
  // callStack lists the innermost frame first, so front() is the routine running when the error
  // was made. With no active frame, procName and moduleName stay "" and procLine stays 0. The line
  // is whatever setLine last stored for that frame.
  const std::vector<Frame> stack = callStack();
  if (!stack.empty()) {
    e.procName = stack.front().routine;
    e.procLine = stack.front().line;
    e.moduleName = stack.front().module;
  }
  return e;
}

// Only the number is matched, never the subsystem. So 1010 gives EG_READ (23) even though DBCMD
// uses the same number for SUB_CMD_BADALIAS, and 1011 gives EG_WRITE (24).
std::uint16_t genCodeForSubcode(std::uint16_t subCode) {
  switch (subCode) {
    case SUB_OPEN: return EG_OPEN;
    case SUB_CREATE: return EG_CREATE;
    case SUB_READ: return EG_READ;
    case SUB_WRITE: return EG_WRITE;
    case SUB_CORRUPTION: return EG_CORRUPTION;
    case SUB_DATATYPE: return EG_DATATYPE;
    case SUB_DATAWIDTH: return EG_DATAWIDTH;
    case SUB_UNLOCKED: return EG_UNLOCKED;
    case SUB_SHARED: return EG_SHARED;
    case SUB_APPENDLOCK: return EG_APPENDLOCK;
    case SUB_READONLY: return EG_READONLY;
    case SUB_LOCK: return EG_LOCK;
    default: return EG_UNSUPPORTED;
  }
}

std::uint16_t reportedOsCode(std::uint32_t windowsCode) {
  constexpr std::uint32_t kAlreadyExists = 183;
  constexpr std::uint32_t kAccessDenied = 5;
  // Only 183 is translated. Every other code passes through the narrowing cast, so a code above
  // 65535 keeps just its low 16 bits: 70000 becomes 4464.
  if (windowsCode == kAlreadyExists) return kAccessDenied;
  return static_cast<std::uint16_t>(windowsCode);
}

}  // namespace rt
