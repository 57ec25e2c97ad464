/*
 * Converts one 32-byte field descriptor into a Descriptor and back, and cleans field names.
 * Decoding cleans the stored name; encoding writes the name as given, cut to 10 characters.
 */
#include "dbffile/descriptor.h"

#include <algorithm>
#include <cstring>

#include "dbffile/little_endian.h"

namespace dbffile {

std::string cleanName(std::string_view name) {
  // A name of only blanks, tabs or line breaks gives an empty string. Otherwise the text from the
  // first such other character to the last non-blank is kept, so "  ab " becomes "AB".
  const std::size_t begin = name.find_first_not_of(" \t\r\n");
  if (begin == std::string_view::npos) return "";
  const std::size_t end = name.find_last_not_of(' ') + 1;
  std::string out(name.substr(begin, end - begin));
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

DescriptorBytes encodeDescriptor(const Descriptor& d) {
  DescriptorBytes raw{};
  std::memcpy(raw.data() + kNameAt, d.name.data(), std::min(d.name.size(), kStoredNameLength));
  raw[kTypeAt] = static_cast<std::uint8_t>(d.type);
  // A "C" width fills bytes 16-17, so width 300 is stored as 0x2C, 0x01 and no decimals byte is
  // written; byte 10 stays zero from raw{}.
  if (d.type == 'C') {
    putU16(&raw[kWidthAt], d.width);
  } else {
    raw[kWidthAt] = static_cast<std::uint8_t>(d.width);
    raw[kDecimalsAt] = static_cast<std::uint8_t>(d.decimals);
  }
  raw[kFieldFlagsAt] = d.binary ? kFieldFlagBinary : 0;
  return raw;
}

Descriptor decodeDescriptor(const std::uint8_t* raw) {
  std::size_t nameLength = 0;
  while (nameLength < kStoredNameLength && raw[kNameAt + nameLength] != 0) ++nameLength;
  Descriptor d;
  d.name = cleanName(std::string_view(reinterpret_cast<const char*>(raw + kNameAt), nameLength));
  d.type = static_cast<char>(raw[kTypeAt]);
  if (d.type == 'C') {
    d.width = getU16(&raw[kWidthAt]);
  } else {
    d.width = raw[kWidthAt];
    d.decimals = raw[kDecimalsAt];
  }
  d.binary = (raw[kFieldFlagsAt] & kFieldFlagBinary) != 0;
  return d;
}

}  // namespace dbffile
