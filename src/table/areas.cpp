// The numbered work areas, the current one, and alias look-up.
#include <map>

#include "table/area_table.h"
#include "table/tables.h"

namespace tbl {

namespace {

struct Slot {
  std::unique_ptr<WorkArea> area;
  bool inUse = false;
};

struct Areas {
  std::map<std::uint16_t, Slot> slots;
  std::uint16_t current = 1;
};

Areas& areas() {
  static Areas* a = new Areas;  // lives until the process ends
  return *a;
}

}  // namespace

WorkArea* TableLayer::place(std::uint16_t number, std::unique_ptr<WorkArea> area) {
  WorkArea* raw = area.get();
  setNumber(*raw, number);
  areas().slots[number] = Slot{std::move(area), false};
  return raw;
}

void TableLayer::markInUse(std::uint16_t number) {
  auto it = areas().slots.find(number);
  if (it != areas().slots.end()) it->second.inUse = true;
}

void TableLayer::forgetAreas() {
  areas().slots.clear();
  areas().current = 1;
}

std::uint16_t currentAreaNumber() { return areas().current; }

// 0 selects the lowest free area, as SELECT 0 does.
void selectArea(std::uint16_t number) {
  if (number == 0) number = lowestFreeArea();
  if (number >= 1 && number <= kMaxAreaNumber) areas().current = number;
}

WorkArea* areaAt(std::uint16_t number) {
  auto it = areas().slots.find(number);
  if (it == areas().slots.end() || !it->second.inUse) return nullptr;
  return it->second.area.get();
}

WorkArea* currentArea() { return areaAt(areas().current); }

// Stored aliases are upper case without trailing blanks already, so the
// wanted one is compared in place: this runs on every A->... call form.
AliasHolder holderOfAlias(std::string_view alias) {
  const std::string_view wanted = withoutTrailingBlanks(alias);
  if (wanted.empty()) return {};
  for (const auto& [number, slot] : areas().slots) {
    if (equalIgnoringAsciiCase(slot.area->alias(), wanted))
      return {number, slot.inUse ? slot.area.get() : nullptr};
  }
  return {};
}

std::uint16_t areaOfAlias(const std::string& alias) { return holderOfAlias(alias).number; }

std::vector<std::uint16_t> openAreaNumbers() {
  std::vector<std::uint16_t> numbers;
  for (const auto& [number, slot] : areas().slots) {
    if (slot.inUse) numbers.push_back(number);
  }
  return numbers;
}

std::uint16_t lowestFreeArea() {
  std::uint16_t candidate = 1;
  for (const auto& entry : areas().slots) {  // ascending
    if (entry.first != candidate) break;
    ++candidate;
  }
  return candidate <= kMaxAreaNumber ? candidate : 0;
}

// The slot stays until the driver's close returns, so that an error raised
// by the close still finds the area; it is freed whatever the close gave.
void closeArea(std::uint16_t number) {
  auto it = areas().slots.find(number);
  if (it == areas().slots.end()) return;
  it->second.area->close();
  it = areas().slots.find(number);
  if (it != areas().slots.end()) areas().slots.erase(it);
}

}  // namespace tbl
