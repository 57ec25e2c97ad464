// One field descriptor (layout.h) as a field's name, type letter, width,
// decimals and binary flag, and back.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "dbffile/layout.h"

namespace dbffile {

using DescriptorBytes = std::array<std::uint8_t, kDescriptorSize>;

struct Descriptor {
  std::string name;
  char type = 'C';
  std::uint16_t width = 0;
  std::uint16_t decimals = 0;  // always 0 for a "C" field
  bool binary = false;
};

// A field name with leading blanks, tabs and line breaks and trailing
// blanks removed, upper-cased.
std::string cleanName(std::string_view name);

// The descriptor of a field; the name is cut to 10 characters.
DescriptorBytes encodeDescriptor(const Descriptor& descriptor);

// The descriptor as read from 32 bytes: the name from bytes 0-9 up to the
// first zero byte, cleaned; nothing is checked (field_types.h).
Descriptor decodeDescriptor(const std::uint8_t* raw);

}  // namespace dbffile
