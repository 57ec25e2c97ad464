// The kit's texts: the platform's texts are bytes; Qt shows Unicode. A
// message box picks its path from its two texts (the texts rule): when
// either is well-formed UTF-8 holding a byte of 0x80 or more, both go the
// wide way (that one decoded from UTF-8, the other from the ANSI code page);
// otherwise both go byte for byte through the ANSI code page. The ANSI code
// page is Windows-1252, which is also how table contents are shown.
#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace cas {

// Lead bytes followed by the right number of continuation bytes (C0-DF: 1,
// E0-EF: 2, F0-F7: 3). Overlong forms pass; stray continuation bytes and
// F8-FF do not.
bool isWellFormedUtf8(std::string_view bytes);

// Well-formed UTF-8 that holds at least one byte of 0x80 or more.
bool takesWidePath(std::string_view bytes);

// Decodes bytes that passed isWellFormedUtf8, overlong forms included;
// code points beyond U+10FFFF and surrogate halves become U+FFFD.
QString decodeUtf8(std::string_view bytes);

// Windows-1252, byte for byte (the five unassigned bytes map to the C1
// control of the same number, as Windows does).
QString decodeWindows1252(std::string_view bytes);

// The reverse; characters the code page lacks become "?".
std::string encodeWindows1252(const QString& text);

enum class TextPath { Wide, Ansi };

struct BoxTexts {
  TextPath path = TextPath::Ansi;
  QString text;
  QString caption;
};

// The texts rule for a message box's text and caption.
BoxTexts boxTexts(std::string_view text, std::string_view caption);

}  // namespace cas
