/*
 * Turns the standard error of an automated run into TranscriptLine records, then into short
 * summaries the tests compare. transcriptLines keeps only lines that open with "[" and hold "] ",
 * splits off the answer after the last " -> ", and parses the rest as key=value attributes, except
 * for errors. dialogsShown keeps the lines that carry an answer; browsePositions keeps the
 * answer-less browse lines. The builders at the end produce the same strings, so expected values
 * match summaries exactly.
 */
#include "e2e/transcript.h"

#include <sstream>

namespace e2e {
namespace {

// A quoted value starting at `pos` (on the opening quote); leaves `pos`
// after the closing quote. Undoes \" \\ \n and \xHH.
std::string unquote(const std::string& s, std::size_t& pos) {
  std::string out;
  // Steps over the opening quote. An unterminated value runs to the end of `s`.
  ++pos;
  while (pos < s.size() && s[pos] != '"') {
    char c = s[pos++];
    if (c == '\\' && pos < s.size()) {
      const char e = s[pos++];
      if (e == 'n') {
        c = '\n';
      } else if (e == 'x' && pos + 2 <= s.size()) {
        // Exactly two hex digits follow \x, so "\xC3" gives the byte 0xC3. With fewer than two
        // characters left, the else branch keeps a plain x.
        c = static_cast<char>(std::stoi(s.substr(pos, 2), nullptr, 16));
        pos += 2;
      } else {
        c = e;
      }
    }
    out += c;
  }
  // Steps over the closing quote. If there was none, `pos` ends past the end, which still stops
  // the caller's loop.
  ++pos;
  return out;
}

// key=value pairs separated by blanks; a value is quoted or runs to the
// next blank.
std::map<std::string, std::string> attributes(const std::string& body) {
  std::map<std::string, std::string> attrs;
  std::size_t pos = 0;
  while (pos < body.size()) {
    while (pos < body.size() && body[pos] == ' ') ++pos;
    const std::size_t eq = body.find('=', pos);
    if (eq == std::string::npos) break;
    const std::string key = body.substr(pos, eq - pos);
    // A blank before the '=' means the text is not a key. Parsing stops there, and the pairs found
    // so far are kept.
    if (key.find(' ') != std::string::npos) break;  // not a key=value body
    pos = eq + 1;
    if (pos < body.size() && body[pos] == '"') {
      attrs[key] = unquote(body, pos);
    } else {
      const std::size_t end = body.find(' ', pos);
      attrs[key] = body.substr(pos, end - pos);
      // With no blank left, the value runs to the end and the loop ends.
      pos = end == std::string::npos ? body.size() : end;
    }
  }
  return attrs;
}

std::string summary(const TranscriptLine& l) {
  const auto attr = [&l](const char* key) {
    const auto it = l.attrs.find(key);
    // A missing key shows as "<no key>", so the summary still compares and the mismatch shows
    // which key was absent.
    return it == l.attrs.end() ? std::string("<no " + std::string(key) + ">") : it->second;
  };
  if (l.kind == "msginfo" || l.kind == "confirm")
    return l.kind + " " + attr("caption") + ": " + attr("text");
  if (l.kind == "browse")
    return browseOf(attr("alias"), std::stoi(attr("records")), attr("first"));
  // Error lines have no parsed attributes, so their raw body is the message.
  if (l.kind == "error") return errorOf(l.body);
  if (l.kind == "preview") return "preview " + attr("title");
  return l.kind + " " + l.body;
}

}  // namespace

std::vector<TranscriptLine> transcriptLines(const std::string& stderrText) {
  std::vector<TranscriptLine> lines;
  std::istringstream in(stderrText);
  std::string text;
  while (std::getline(in, text)) {
    // Lines without the "[kind] " prefix, such as the platform's notices, are skipped.
    if (text.empty() || text[0] != '[') continue;
    const std::size_t close = text.find("] ");
    if (close == std::string::npos) continue;
    TranscriptLine l;
    l.kind = text.substr(1, close - 1);
    std::string rest = text.substr(close + 2);
    // The last " -> " is taken as the separator, so an arrow earlier in the text stays in the
    // body.
    const std::size_t arrow = rest.rfind(" -> ");
    if (arrow != std::string::npos) {
      l.answer = rest.substr(arrow + 4);
      rest.erase(arrow);
    }
    l.body = rest;
    // Error bodies are free text, so they are not split into pairs.
    if (l.kind != "error") l.attrs = attributes(rest);
    lines.push_back(std::move(l));
  }
  return lines;
}

std::vector<std::string> dialogsShown(const std::string& stderrText) {
  std::vector<std::string> shown;
  for (const TranscriptLine& l : transcriptLines(stderrText)) {
    if (l.answer.empty()) continue;  // a browse's state after an action
    shown.push_back(summary(l));
  }
  return shown;
}

std::vector<std::string> browsePositions(const std::string& stderrText) {
  std::vector<std::string> positions;
  for (const TranscriptLine& l : transcriptLines(stderrText)) {
    const auto record = l.attrs.find("record");
    const auto current = l.attrs.find("current");
    // Only browse lines with no answer hold a position. These are the states written after each
    // action.
    if (l.kind == "browse" && l.answer.empty() && record != l.attrs.end() &&
        current != l.attrs.end()) {
      positions.push_back(positionOf(std::stoi(record->second), current->second));
    }
  }
  return positions;
}

std::string positionOf(int record, const std::string& row) {
  return "record=" + std::to_string(record) + " current=" + row;
}

std::string announcement(const std::string& driver) {
  return "msginfo Aten\xC3\xA7\xC3\xA3o: A seguir ser\xC3\xA1 mostrado o browse com o RDD " + driver;
}

std::string browseOf(const std::string& alias, int records, const std::string& firstRow) {
  return "browse " + alias + " records=" + std::to_string(records) + " first=" + firstRow;
}

std::string errorOf(const std::string& message) { return "error " + message; }

}  // namespace e2e
