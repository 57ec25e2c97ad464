/*
 * Converts the platform's byte texts to Qt strings and back. sequenceLength is the one check
 * shared by the UTF-8 validator and decoder. Windows-1252 decoding and encoding share the
 * 0x80-0x9F table, so those bytes go to Unicode and back unchanged. boxTexts applies the texts
 * rule to a box's text and caption together.
 */
#include "casement/text_codec.h"

#include <array>

namespace cas {
namespace {

// Number of continuation bytes a lead byte asks for; -1 for a byte that
// cannot start a sequence.
int continuationCount(unsigned char lead) {
  if (lead < 0x80) return 0;
  if (lead < 0xC0) return -1;
  if (lead < 0xE0) return 1;
  if (lead < 0xF0) return 2;
  if (lead < 0xF8) return 3;
  return -1;
}

bool isContinuation(unsigned char b) { return (b & 0xC0) == 0x80; }

// Length of the well-formed sequence that starts at bytes[i], 0 if none.
std::size_t sequenceLength(std::string_view bytes, std::size_t i) {
  const int more = continuationCount(static_cast<unsigned char>(bytes[i]));
  if (more < 0) return 0;
  for (int k = 1; k <= more; ++k) {
    // A lead byte cut off by the end of the text, or followed by a byte outside 80-BF, makes the
    // whole sequence ill-formed: a lone C3 at the end gives 0.
    if (i + k >= bytes.size() || !isContinuation(static_cast<unsigned char>(bytes[i + k])))
      return 0;
  }
  return 1 + static_cast<std::size_t>(more);
}

// Windows-1252 bytes 0x80-0x9F; the unassigned ones keep their own number.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

}  // namespace

bool isWellFormedUtf8(std::string_view bytes) {
  for (std::size_t i = 0; i < bytes.size();) {
    const std::size_t len = sequenceLength(bytes, i);
    if (len == 0) return false;
    i += len;
  }
  return true;
}

bool takesWidePath(std::string_view bytes) {
  bool high = false;
  // Plain ASCII takes the ANSI path even when it is valid UTF-8; both decodings give the same
  // characters for it.
  for (unsigned char b : bytes) high = high || b >= 0x80;
  return high && isWellFormedUtf8(bytes);
}

QString decodeUtf8(std::string_view bytes) {
  QString out;
  out.reserve(static_cast<qsizetype>(bytes.size()));
  for (std::size_t i = 0; i < bytes.size();) {
    const std::size_t len = sequenceLength(bytes, i);
    if (len == 0) {  // not expected after isWellFormedUtf8
      out.append(QChar(0xFFFD));
      ++i;
      continue;
    }
    const auto lead = static_cast<unsigned char>(bytes[i]);
    // The mask keeps the lead byte's payload bits (length 2: 0x1F, 3: 0x0F, 4: 0x07). For C3 A9:
    // 0x03, then (3 << 6) | 0x29 gives U+00E9.
    char32_t cp = len == 1 ? lead : (lead & (0x7F >> len));
    for (std::size_t k = 1; k < len; ++k) cp = (cp << 6) | (static_cast<unsigned char>(bytes[i + k]) & 0x3F);
    // F4 90 80 80 decodes to 0x110000 and ED A0 80 to 0xD800; both become U+FFFD.
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
    out.append(QString::fromUcs4(&cp, 1));
    i += len;
  }
  return out;
}

QString decodeWindows1252(std::string_view bytes) {
  QString out;
  out.reserve(static_cast<qsizetype>(bytes.size()));
  for (unsigned char b : bytes) {
    // Bytes below 0x80 and from A0 to FF are the same number in Unicode; only 80-9F need the
    // table.
    out.append(QChar(b >= 0x80 && b <= 0x9F ? kHighControls[b - 0x80] : char16_t{b}));
  }
  return out;
}

std::string encodeWindows1252(const QString& text) {
  std::string out;
  out.reserve(static_cast<std::size_t>(text.size()));
  for (QChar c : text) {
    const char16_t u = c.unicode();
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
      out.push_back(static_cast<char>(u));
      continue;
    }
    char mapped = '?';
    // The table holds the unassigned bytes' own numbers, so U+0081 goes back to byte 0x81.
    for (std::size_t k = 0; k < kHighControls.size(); ++k) {
      if (kHighControls[k] == u) mapped = static_cast<char>(0x80 + k);
    }
    out.push_back(mapped);
  }
  return out;
}

BoxTexts boxTexts(std::string_view text, std::string_view caption) {
  const bool wideText = takesWidePath(text);
  const bool wideCaption = takesWidePath(caption);
  BoxTexts out;
  if (wideText || wideCaption) {
    out.path = TextPath::Wide;
    // Each text is judged separately: a UTF-8 text beside a Windows-1252 caption decodes each in
    // its own way.
    out.text = wideText ? decodeUtf8(text) : decodeWindows1252(text);
    out.caption = wideCaption ? decodeUtf8(caption) : decodeWindows1252(caption);
  } else {
    out.path = TextPath::Ansi;
    out.text = decodeWindows1252(text);
    out.caption = decodeWindows1252(caption);
  }
  return out;
}

}  // namespace cas
