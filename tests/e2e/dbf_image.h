// DBF table files as bytes: building fixtures and reading files back
// without the program's own code.
//
// Layout (little-endian):
//   offset 0   size 1   version (0x03)
//          1        3   date of the last header write: year-1900, month, day
//          4        4   record count
//          8        2   header length: 32 + 32 x fields + 2
//         10        2   record length: 1 + sum of widths
//         12       20   zero
//         32   32 each  field descriptor: name (11, zero-padded), type (1),
//                       4 zero, width (1), decimals (1), 14 zero
//   after them          0x0D, 0x00
//   header length  record length each: deletion flag (' ' or '*'), fields
//   after the last      optional 0x1A
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace e2e {

struct FieldDef {
  std::string name;
  char type;
  int width;
  int decimals;
};

using Row = std::vector<std::string>;  // field values, each exactly its width

// The test structure: CODIGO C 3, DESCRICAO C 30.
const std::vector<FieldDef>& testStructure();

// Record N of the fill: "NNN" and ten copies of it.
Row filledRow(int n);
// The 999 rows of a freshly filled table.
std::vector<Row> filledRows();
// A row as the browse shows it: the values joined with "|".
std::string joined(const Row& row);
// A text padded with blanks (or cut) to `width`.
std::string padded(const std::string& text, std::size_t width);

// A whole table file; records are live, the date is 2020-01-02, and a
// 0x1A follows the last record when `endMark` is set.
std::string dbfImage(const std::vector<FieldDef>& fields, const std::vector<Row>& rows,
                     bool endMark = true);

// A table file read back by its header and descriptors.
struct DbfContents {
  std::uint8_t version = 0;
  std::uint32_t headerCount = 0;  // the count word of the header
  std::vector<std::string> fieldNames;
  std::vector<char> deletionFlags;  // one per whole record in the file
  std::vector<Row> rows;            // one per whole record in the file
};
DbfContents readDbf(const std::string& bytes);

}  // namespace e2e
