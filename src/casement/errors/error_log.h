// The error report written to "error.log" by each full report of the kit's
// error handler, and the parts of it the error dialog shows.
//
// Layout of the file (plain 8-bit text):
//   every line ends with CR LF; after the last line one byte 0x1A.
//   eight sections in this order, each: an empty line (all but the first),
//   the title, a line of "=" as long as the title, the section's lines:
//     "Application", "Stack Calls", "System", "Variables in use",
//     "Linked RDDs", "DataBases in use", "Classes in use:", "Memory Analysis".
// Each full report replaces the file; a failure to write it is ignored.
#pragma once

#include <string>
#include <vector>

#include "runtime/callstack.h"
#include "runtime/error.h"

namespace cas {

inline constexpr const char* kErrorLogName = "error.log";

// Levels of the call stack the report walks at most.
inline constexpr std::size_t kMaxReportedLevels = 72;

struct ErrorLog {
  std::vector<std::string> lines;       // the whole report, without line ends
  std::string descriptionLine;          // "   Error description: <message>"
  std::vector<std::string> stackLines;  // the "Stack Calls" section's lines
  std::string text() const;             // every line followed by CR LF
};

// The report of e. stack is the call stack where the error arose, innermost
// first (without the handler's own frame).
ErrorLog buildErrorLog(const rt::ErrorRecord& e, const std::vector<rt::Frame>& stack);

// "   Called from: <module> => <routine>( <line> )" for each level, innermost
// first, at most kMaxReportedLevels levels, levels without a name skipped.
std::vector<std::string> stackCallLines(const std::vector<rt::Frame>& stack);

// "1,234,567"
std::string withThousands(unsigned long long n);

// Writes text and the final 0x1A byte to "error.log" in the current folder,
// creating it or replacing its contents (never through a symbolic link).
// False, with a line on standard error, when it could not be written.
bool writeErrorLog(const std::string& text);

// Full path of "error.log" in the current folder (the name on disk when a
// file of that name in another letter case exists).
std::string errorLogPath();

}  // namespace cas
