/*
 * Adds the engine's rules on top of dbffile's byte encoding: which field shapes it serves, where
 * each field sits in a record, and the header it writes. An open calls decodeHeader first, then
 * decodeDescriptors, which reads the record length from the header bytes that decodeHeader stored.
 * A create settles a layout and takes its header from newTableImage. Layout.header keeps the
 * kHeaderSize bytes as read or made, so headerBytes rewrites only the count, the lengths and the
 * index flag.
 */
#include "engine/dbf_layout.h"

#include <algorithm>
#include <optional>

#include "dbffile/structure.h"
#include "engine/ace.h"

namespace engine {

namespace {

constexpr std::uint32_t kMaxCharacterWidth = 65535;
constexpr std::uint32_t kMaxNumericWidth = 32;
constexpr std::uint32_t kMaxNumericDecimals = 15;
// A number with decimals keeps room for "0." before them.
constexpr std::uint32_t kRoomBeforeDecimals = 2;

}  // namespace

bool fieldShapeAllowed(char type, std::uint32_t width, std::uint32_t decimals) {
  switch (type) {
    case 'C': return width >= 1 && width <= kMaxCharacterWidth && decimals == 0;
    case 'L': return width == 1 && decimals == 0;
    case 'D': return width == 8 && decimals == 0;
    case 'N':
      // Width 5 with 3 decimals passes (3 + 2 <= 5); width 4 with 3 decimals is refused.
      return width >= 1 && width <= kMaxNumericWidth &&
             (decimals == 0 ||
              (decimals <= kMaxNumericDecimals && decimals + kRoomBeforeDecimals <= width));
    default: return false;
  }
}

void settleLayout(Layout* layout) {
  // Byte 0 of a record is the deletion flag, so fields start at 1: widths 10 and 8 give offsets 1
  // and 11 and record length 19.
  std::uint32_t offset = 1;
  for (Field& f : layout->fields) {
    f.offset = offset;
    offset += f.width;
  }
  layout->recordLength = offset;
  layout->headerLength =
      static_cast<std::uint32_t>(dbffile::headerLengthFor(layout->fields.size()));
}

std::vector<std::uint8_t> newTableImage(Layout* layout, const dbffile::Date& date) {
  // Copies each field's descriptor part; offsets are not part of the file's descriptors.
  const std::vector<dbffile::Descriptor> descriptors(layout->fields.begin(), layout->fields.end());
  std::vector<std::uint8_t> image = dbffile::newTableImage(descriptors, date);
  // Keeps the new header so later header writes start from the same version and reserved bytes.
  std::copy_n(image.begin(), dbffile::kHeaderSize, layout->header.begin());
  return image;
}

dbffile::HeaderBytes headerBytes(const Layout& layout, std::uint32_t count,
                                 const dbffile::Date& date) {
  dbffile::HeaderBytes bytes = layout.header;
  dbffile::Header header = dbffile::decodeHeader(bytes);
  header.recordCount = count;
  header.headerLength = static_cast<std::uint16_t>(layout.headerLength);
  header.recordLength = static_cast<std::uint16_t>(layout.recordLength);
  header.structuralIndex = false;
  dbffile::encodeHeader(&bytes, header, date);
  return bytes;
}

std::uint32_t decodeHeader(const std::uint8_t* bytes, std::size_t size, Layout* layout) {
  if (size < dbffile::kHeaderSize) return ADS_E_CORRUPT;
  std::copy_n(bytes, dbffile::kHeaderSize, layout->header.begin());
  const dbffile::Header header = dbffile::decodeHeader(layout->header);
  if (!dbffile::headerUsable(header)) return ADS_E_CORRUPT;
  layout->headerLength = header.headerLength;
  return ADS_OK;
}

std::uint32_t decodeDescriptors(const std::uint8_t* bytes, std::size_t size, Layout* layout) {
  const std::optional<dbffile::Structure> structure = dbffile::decodeStructure(
      bytes, size, dbffile::decodeHeader(layout->header).recordLength);
  if (!structure) return ADS_E_CORRUPT;
  layout->fields.clear();
  for (const dbffile::Descriptor& d : structure->fields) {
    if (!fieldShapeAllowed(d.type, d.width, d.decimals)) return ADS_E_FIELD_TYPE;
    Field f;
    // Assigns only the descriptor part; offset stays 0 until settleLayout below fills it.
    static_cast<dbffile::Descriptor&>(f) = d;
    layout->fields.push_back(std::move(f));
  }
  // The header length as read stays: records start where the file says.
  // A record-length word of 0 is repaired: the next header write stores
  // the length the fields make.
  const std::uint32_t headerLength = layout->headerLength;
  settleLayout(layout);
  layout->headerLength = headerLength;
  return ADS_OK;
}

}  // namespace engine
