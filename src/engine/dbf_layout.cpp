#include "engine/dbf_layout.h"

#include <cstring>

#include "engine/ace.h"

namespace engine {

namespace {

void put16(std::uint8_t* p, std::uint32_t v) {
  p[0] = static_cast<std::uint8_t>(v);
  p[1] = static_cast<std::uint8_t>(v >> 8);
}

void put32(std::uint8_t* p, std::uint32_t v) {
  put16(p, v);
  put16(p + 2, v >> 16);
}

std::uint32_t get16(const std::uint8_t* p) { return p[0] | (p[1] << 8); }

bool versionAccepted(std::uint8_t v) {
  static const std::uint8_t kAccepted[] = {0x02, 0x03, 0x04, 0x06, 0x30, 0x31, 0x32, 0x7B,
                                           0x83, 0x86, 0x8B, 0xE5, 0xE6, 0xF5, 0xF6};
  for (std::uint8_t a : kAccepted)
    if (a == v) return true;
  return false;
}

// Type letters of DBF files that this engine does not handle (memo, binary,
// integer, time stamp, ...): a table holding one is refused as such, not as
// a corrupt file.
bool knownOtherType(char t) {
  return t != '\0' && std::strchr("FIYB8OT@=QVMPWG024+^", t) != nullptr;
}

}  // namespace

bool fieldShapeAllowed(char type, std::uint32_t width, std::uint32_t decimals) {
  switch (type) {
    case 'C': return width >= 1 && width <= 65535 && decimals == 0;
    case 'L': return width == 1 && decimals == 0;
    case 'D': return width == 8 && decimals == 0;
    case 'N':
      return width >= 1 && width <= 32 &&
             (decimals == 0 || (decimals <= 15 && decimals + 2 <= width));
    default: return false;
  }
}

void settleLayout(Layout* layout) {
  std::uint32_t offset = 1;
  for (Field& f : layout->fields) {
    f.offset = offset;
    offset += f.width;
  }
  layout->recordLength = offset;
  layout->headerLength =
      kHeaderSize + kDescriptorSize * static_cast<std::uint32_t>(layout->fields.size()) + 2;
}

void encodeHeader(const Layout& layout, std::uint32_t count, HeaderDate date,
                  std::uint8_t out[kHeaderSize]) {
  std::memcpy(out, layout.header, kHeaderSize);
  out[0] = kVersionPlain;
  out[1] = static_cast<std::uint8_t>(date.year - 1900);
  out[2] = static_cast<std::uint8_t>(date.month);
  out[3] = static_cast<std::uint8_t>(date.day);
  put32(out + 4, count);
  put16(out + 8, layout.headerLength);
  put16(out + 10, layout.recordLength);
  out[28] &= static_cast<std::uint8_t>(~1u);
}

std::vector<std::uint8_t> encodeDescriptors(const Layout& layout) {
  std::vector<std::uint8_t> out(kDescriptorSize * layout.fields.size() + 3, 0);
  std::uint8_t* p = out.data();
  for (const Field& f : layout.fields) {
    std::memcpy(p, f.name.data(), f.name.size() < kMaxNameLength ? f.name.size() : kMaxNameLength);
    p[11] = static_cast<std::uint8_t>(f.type);
    if (f.type == 'C') {
      put16(p + 16, f.width);
    } else {
      p[16] = static_cast<std::uint8_t>(f.width);
      p[17] = static_cast<std::uint8_t>(f.decimals);
    }
    p += kDescriptorSize;
  }
  p[0] = kDescriptorEnd;
  p[1] = 0;
  p[2] = kEndOfFile;
  return out;
}

std::uint32_t decodeHeader(const std::uint8_t* bytes, std::size_t size, Layout* layout) {
  if (size < kHeaderSize || !versionAccepted(bytes[0])) return ADS_E_CORRUPT;
  std::memcpy(layout->header, bytes, kHeaderSize);
  layout->headerLength = get16(bytes + 8);
  if (layout->headerLength < kHeaderSize + kDescriptorSize + 1) return ADS_E_CORRUPT;
  return ADS_OK;
}

std::uint32_t decodeDescriptors(const std::uint8_t* bytes, std::size_t size, Layout* layout) {
  layout->fields.clear();
  for (std::size_t at = 0; at + kDescriptorSize <= size; at += kDescriptorSize) {
    const std::uint8_t* d = bytes + at;
    if (d[0] == kDescriptorEnd) break;
    Field f;
    for (std::size_t i = 0; i < kMaxNameLength && d[i] != 0; ++i) {
      char c = static_cast<char>(d[i]);
      f.name += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    }
    while (!f.name.empty() && f.name.back() == ' ') f.name.pop_back();
    if (f.name.empty()) return ADS_E_CORRUPT;
    f.type = static_cast<char>(d[11]);
    if (f.type == 'C') {
      f.width = static_cast<std::uint16_t>(get16(d + 16));
    } else {
      f.width = d[16];
      f.decimals = d[17];
    }
    if (!fieldShapeAllowed(f.type, f.width, f.decimals))
      return knownOtherType(f.type) ? ADS_E_FIELD_TYPE : ADS_E_CORRUPT;
    layout->fields.push_back(f);
  }
  if (layout->fields.empty()) return ADS_E_CORRUPT;
  // The header length as read stays: records start where the file says.
  std::uint32_t headerLength = layout->headerLength;
  settleLayout(layout);
  layout->headerLength = headerLength;
  if (layout->recordLength > kMaxRecordLength) return ADS_E_CORRUPT;
  return ADS_OK;
}

}  // namespace engine
