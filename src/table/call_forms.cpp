// The call forms of a routine on an alias: A->(call), A->F := value, A->F.
//
// Each selects A's area for the one call, store or read and then selects
// the area that was current before again. A failed look-up raises its
// error (retry only) and, while the handler answers retry, looks again; the
// same record is raised each time, so its TRIES counts the retries. Any
// other answer ends the form without a call.
#include <optional>

#include "runtime/error.h"
#include "table/tables.h"

namespace tbl {

namespace {

// The area of the alias, looked up until found or the handler stops
// retrying; 0 then. `error` keeps the record across retries.
std::uint16_t findAlias(const std::string& alias, std::optional<rt::ErrorRecord>& error) {
  for (;;) {
    if (const std::uint16_t number = areaOfAlias(alias)) return number;
    if (!error) error = rt::newError(rt::EG_NOALIAS, 1002, "BASE", alias, rt::EF_CANRETRY);
    if (rt::raise(*error) != rt::Answer::Retry) return 0;
  }
}

// Raises "Variable does not exist" for the field; true when the handler
// asks for a retry.
bool retryField(const std::string& field, std::optional<rt::ErrorRecord>& error) {
  if (!error) error = rt::newError(rt::EG_NOVAR, 1003, "BASE", field, rt::EF_CANRETRY);
  return rt::raise(*error) == rt::Answer::Retry;
}

// Runs `access` on field `field` of the alias's area with that area
// current; retries as the handler asks. Returns true when access succeeded.
template <typename Access>
bool onAliasField(const std::string& alias, const std::string& field, Access access) {
  std::optional<rt::ErrorRecord> aliasError, fieldError;
  for (;;) {
    const std::uint16_t number = findAlias(alias, aliasError);
    if (number == 0) return false;
    WorkArea* area = areaAt(number);
    if (const std::uint16_t ordinal = area->fieldOrdinal(field)) {
      const std::uint16_t before = currentAreaNumber();
      selectArea(number);
      const bool done = access(area, ordinal);
      selectArea(before);
      if (done) return true;
    }
    if (!retryField(field, fieldError)) return false;
  }
}

}  // namespace

rt::Value inAlias(const std::string& alias, const std::function<rt::Value()>& call) {
  std::optional<rt::ErrorRecord> aliasError;
  const std::uint16_t number = findAlias(alias, aliasError);
  if (number == 0) return {};
  const std::uint16_t before = currentAreaNumber();
  selectArea(number);
  rt::Value result = call();
  selectArea(before);
  return result;
}

void fieldStore(const std::string& alias, const std::string& field, const rt::Value& value) {
  onAliasField(alias, field,
               [&](WorkArea* area, std::uint16_t ordinal) { return area->putValue(ordinal, value); });
}

rt::Value fieldRead(const std::string& alias, const std::string& field) {
  rt::Value value;
  const bool read = onAliasField(alias, field, [&](WorkArea* area, std::uint16_t ordinal) {
    return area->getValue(ordinal, &value);
  });
  return read ? value : rt::Value();
}

}  // namespace tbl
