// Inside the table layer: the table of work areas, by number.
//
// A slot holds a WorkArea from the moment a command makes it for a driver;
// it is "in use" (holds an open table) once its create or open has
// succeeded. A slot is freed by closeArea, which closes through the driver
// first. The current area number is any number from 1 to 65534, in use or
// not; it starts at 1.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "table/workarea.h"

namespace tbl {

constexpr std::uint16_t kMaxAreaNumber = 65534;

class TableLayer {
 public:
  // Puts a new area into the free slot `number`, not yet in use.
  static WorkArea* place(std::uint16_t number, std::unique_ptr<WorkArea> area);
  // The area of slot `number` now holds an open table.
  static void markInUse(std::uint16_t number);
  // Frees every slot without closing (tests only); area 1 becomes current.
  static void forgetAreas();

  static void setAlias(WorkArea& area, std::string alias) { area.alias_ = std::move(alias); }
  static void setNumber(WorkArea& area, std::uint16_t number) { area.number_ = number; }
};

// An alias as stored and compared: a-z upper-cased, trailing blanks cut.
std::string normalizedAlias(const std::string& alias);

// ASCII letters upper-cased, the rest unchanged.
std::string upperAscii(std::string text);

}  // namespace tbl
