/*
 * Builds DBF files as byte strings for fixtures and parses them back using none of the program's
 * code. dbfImage writes the header, the descriptors and space-flagged records in the layout the
 * header file documents. readDbf walks the same layout but takes record widths from the
 * descriptors, not from the record-length word. filledRow and filledRows give the content of the
 * standard 999-record fill, and joined and padded shape values the way the tests compare them.
 * putLe and getLe are the little-endian helpers both directions share.
 */
#include "e2e/dbf_image.h"

#include <stdexcept>

namespace e2e {
namespace {

// Writes the low byte first, so 0x0102 with size 2 becomes bytes 0x02, 0x01. The caller keeps
// offset + size within `bytes`.
void putLe(std::string& bytes, std::size_t offset, std::uint32_t value, int size) {
  for (int i = 0; i < size; ++i) bytes[offset + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

std::uint32_t getLe(const std::string& bytes, std::size_t offset, int size) {
  std::uint32_t v = 0;
  // Reads from the highest byte down, so the byte at `offset` ends up lowest. The cast to uint8_t
  // stops a char above 0x7F from sign-extending into the higher bits.
  for (int i = size - 1; i >= 0; --i) v = (v << 8) | static_cast<std::uint8_t>(bytes[offset + i]);
  return v;
}

}  // namespace

const std::vector<FieldDef>& testStructure() {
  static const std::vector<FieldDef> fields = {{"CODIGO", 'C', 3, 0}, {"DESCRICAO", 'C', 30, 0}};
  return fields;
}

Row filledRow(int n) {
  std::string code = std::to_string(n);
  // Zero-pads to three digits for n of 1 to 999, so 7 becomes "007".
  code.insert(0, 3 - code.size(), '0');
  std::string description;
  // Ten copies of a three-character code give exactly 30 characters, the width of DESCRICAO.
  for (int i = 0; i < 10; ++i) description += code;
  return {code, description};
}

std::vector<Row> filledRows() {
  std::vector<Row> rows;
  for (int n = 1; n <= 999; ++n) rows.push_back(filledRow(n));
  return rows;
}

std::string joined(const Row& row) {
  std::string out;
  // The separator goes before every value except the first, so {"001", "x"} gives "001|x".
  for (std::size_t i = 0; i < row.size(); ++i) out += (i ? "|" : "") + row[i];
  return out;
}

std::string padded(const std::string& text, std::size_t width) {
  // Cuts first, then pads with blanks: "abc" at width 5 gives "abc  ", and at width 2 gives "ab".
  std::string out = text.substr(0, width);
  out.resize(width, ' ');
  return out;
}

std::string dbfImage(const std::vector<FieldDef>& fields, const std::vector<Row>& rows,
                     bool endMark) {
  // For the two test fields this is 32 + 64 + 2 = 98, and the record length is 1 + 3 + 30 = 34.
  const std::size_t headerLength = 32 + 32 * fields.size() + 2;
  std::size_t recordLength = 1;
  for (const FieldDef& f : fields) recordLength += f.width;

  std::string bytes(headerLength, '\0');
  bytes[0] = 0x03;
  bytes[1] = 120;  // 2020
  bytes[2] = 1;
  bytes[3] = 2;
  putLe(bytes, 4, static_cast<std::uint32_t>(rows.size()), 4);
  putLe(bytes, 8, static_cast<std::uint32_t>(headerLength), 2);
  putLe(bytes, 10, static_cast<std::uint32_t>(recordLength), 2);
  for (std::size_t i = 0; i < fields.size(); ++i) {
    const std::size_t at = 32 + 32 * i;
    // A name must be at most 10 characters so that a zero byte follows it; readDbf reads names as
    // zero-terminated strings.
    bytes.replace(at, fields[i].name.size(), fields[i].name);
    bytes[at + 11] = fields[i].type;
    bytes[at + 16] = static_cast<char>(fields[i].width);
    bytes[at + 17] = static_cast<char>(fields[i].decimals);
  }
  // The byte after the 0x0D stays 0x00 from the zero-filled header and serves as the pad.
  bytes[headerLength - 2] = 0x0D;
  for (const Row& row : rows) {
    if (row.size() != fields.size()) throw std::invalid_argument("row and fields differ");
    // A blank deletion flag marks the record as live.
    bytes += ' ';
    for (std::size_t i = 0; i < fields.size(); ++i) bytes += padded(row[i], fields[i].width);
  }
  if (endMark) bytes += '\x1A';
  return bytes;
}

DbfContents readDbf(const std::string& bytes) {
  // A file shorter than its 32-byte fixed header throws rather than being read out of range.
  if (bytes.size() < 32) throw std::runtime_error("not a table file: shorter than its header");
  DbfContents c;
  c.version = static_cast<std::uint8_t>(bytes[0]);
  c.headerCount = getLe(bytes, 4, 4);
  const std::size_t headerLength = getLe(bytes, 8, 2);
  std::vector<std::size_t> widths;
  // Stops at the 0x0D end mark, or before a slot that would pass the header-length word. With 98,
  // only the slots at 32 and 64 are read.
  for (std::size_t at = 32; at + 32 <= headerLength && bytes[at] != 0x0D; at += 32) {
    c.fieldNames.push_back(std::string(bytes.c_str() + at));  // zero-terminated within 11
    widths.push_back(getLe(bytes, at + 16, 1));
  }
  std::size_t recordLength = 1;
  for (std::size_t w : widths) recordLength += w;
  // Records are counted from the file size, not the header count, and only whole records are
  // taken. A trailing 0x1A never forms one, so headerCount and rows.size() can differ.
  for (std::size_t at = headerLength; at + recordLength <= bytes.size(); at += recordLength) {
    c.deletionFlags.push_back(bytes[at]);
    Row row;
    std::size_t field = at + 1;
    for (std::size_t w : widths) {
      row.push_back(bytes.substr(field, w));
      field += w;
    }
    c.rows.push_back(std::move(row));
  }
  return c;
}

}  // namespace e2e
