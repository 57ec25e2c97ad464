// What every work area shares, whatever its driver.
#include "table/workarea.h"

#include "table/area_table.h"
#include "table/driver.h"
#include "table/tables.h"

namespace tbl {

WorkArea::WorkArea(Driver* driver) : driver_(driver) {}

WorkArea::~WorkArea() = default;

const std::string& WorkArea::driverName() const {
  // An area with no driver gets this empty static string, so the returned reference outlives the
  // call.
  static const std::string none;
  return driver_ ? driver_->name() : none;
}

// Compared in place, without upper-cased copies: this runs on every field
// store and read through an alias.
std::uint16_t WorkArea::fieldOrdinal(const std::string& name) const {
  const std::string_view wanted = withoutOuterBlanks(name);
  // A name that is blank after trimming matches no field.
  if (wanted.empty()) return 0;
  for (std::size_t i = 0; i < fields_.size(); ++i) {
    // The ordinal is the index plus one: with fields CODIGO and DESCRICAO, " descricao " gives 2.
    if (equalIgnoringAsciiCase(fields_[i].name, wanted)) return static_cast<std::uint16_t>(i + 1);
  }
  return 0;
}

bool WorkArea::fieldCount(std::uint16_t* out) {
  *out = fields();
  return true;
}

bool WorkArea::fieldName(std::uint16_t ordinal, std::string* out) {
  // Ordinals run from 1 to fields(); 0 or a number past the count returns false and leaves *out
  // unchanged.
  if (ordinal < 1 || ordinal > fields()) return false;
  *out = field(ordinal).name;
  return true;
}

std::string WorkArea::subsystemName() { return driverName(); }

rt::Answer WorkArea::raiseError(rt::ErrorRecord& e) {
  // A pending request skips the handler and its SUBSYSTEM and SEVERITY settings.
  if (rt::requestPending()) return rt::Answer::Break;
  e.subsystem = subsystemName();
  e.severity = rt::ES_ERROR;
  return rt::raise(e);
}

bool WorkArea::bindAlias(const std::string& alias) {
  // Raises an error that allows a default, ignores the handler's answer and returns false.
  const auto refuse = [&](std::uint16_t genCode, std::uint16_t subCode) {
    rt::ErrorRecord e = rt::newError(genCode, subCode, "DBCMD", alias, rt::EF_CANDEFAULT);
    rt::raise(e);
    return false;
  };
  if (!isValidAlias(alias)) return refuse(rt::EG_BADALIAS, rt::SUB_CMD_BADALIAS);
  const std::uint16_t holder = areaOfAlias(alias);
  // An alias already held by this same area is not a duplicate, so binding it again succeeds.
  if (holder != 0 && holder != number_) return refuse(rt::EG_DUPALIAS, rt::SUB_CMD_DUPALIAS);
  alias_ = normalizedAlias(alias);
  return true;
}

}  // namespace tbl
