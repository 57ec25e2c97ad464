// Reading the transcript that an automated run writes to standard error:
// one line per dialog shown, "[kind] ... -> answer", and after each browse
// action "[browse] record=N current=...". Other lines (the Qt platform's
// notices) are passed over.
//
// What the tests compare is a summary per dialog that holds only its stable
// parts: the kind, the message box text and caption, the browse's alias,
// record count and first row, the error message.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace e2e {

struct TranscriptLine {
  std::string kind;                          // "msginfo", "browse", "error", ...
  std::map<std::string, std::string> attrs;  // key=value pairs, quoted values unescaped
  std::string body;                          // the text between "] " and " -> "
  std::string answer;                        // the action after " -> "; empty for none
};

std::vector<TranscriptLine> transcriptLines(const std::string& stderrText);

// One summary per answer given to a dialog, in order (a scripted browse
// that takes several actions gives one per action):
//   "msginfo <caption>: <text>"
//   "browse <alias> records=<n> first=<row>"
//   "error <message>"
//   "confirm <caption>: <text>"
//   "preview <title>"
std::vector<std::string> dialogsShown(const std::string& stderrText);

// Where each browse stands after each scripted action, in order:
//   "record=<n> current=<row>"
std::vector<std::string> browsePositions(const std::string& stderrText);
std::string positionOf(int record, const std::string& row);

// The summaries that the tests expect, built the same way.
std::string announcement(const std::string& driver);  // the information box before a browse
std::string browseOf(const std::string& alias, int records, const std::string& firstRow);
std::string errorOf(const std::string& message);

}  // namespace e2e
