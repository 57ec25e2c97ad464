/*
 * Holds the helpers the table commands share: raising a DBCMD error record, giving the current
 * area or raising "Workarea not in use", and reading a text argument that holds more than blanks.
 */
#include "table/command_support.h"

#include "table/tables.h"

namespace tbl {

rt::Answer raiseCommandError(std::uint16_t genCode, std::uint16_t subCode,
                             const std::string& operation, std::uint16_t flags) {
  rt::ErrorRecord e = rt::newError(genCode, subCode, "DBCMD", operation, flags);
  return rt::raise(e);
}

WorkArea* areaInUse(const char* routine) {
  if (WorkArea* area = currentArea()) return area;
  // The handler's answer is dropped, so the caller gets nullptr whatever it was.
  raiseCommandError(rt::EG_NOTABLE, rt::SUB_CMD_NOTABLE, routine, rt::EF_CANDEFAULT);
  return nullptr;
}

std::string givenText(const rt::Args& args, std::size_t i) {
  const rt::Value& v = rt::arg(args, i);
  if (!v.isText() || v.asText().find_first_not_of(' ') == std::string::npos) return "";
  // The text keeps any blanks around it; only an all-blank text is refused.
  return v.asText();
}

}  // namespace tbl
