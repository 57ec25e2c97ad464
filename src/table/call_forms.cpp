// The call forms of a routine on an alias: A->(call), A->F := value, A->F.
//
// Each selects A's area for the one call, store or read and then selects
// the area that was current before again. A failed look-up raises its
// error (retry only) and, while the handler answers retry, looks again; the
// same record is raised each time, so its TRIES counts the retries. Any
// other answer ends the form without a call.
#include <memory>
#include <optional>

#include "runtime/error.h"
#include "table/area_table.h"
#include "table/tables.h"

namespace tbl {

namespace {

// The error records of one call form, made at its first failure only (the
// forms run once per field access, and nearly always find what they look
// for) and kept across retries.
struct FormErrors {
  std::optional<rt::ErrorRecord> alias, field;
};
using LazyErrors = std::unique_ptr<FormErrors>;

FormErrors& errorsOf(LazyErrors& errors) {
  if (!errors) errors = std::make_unique<FormErrors>();
  return *errors;
}

// The holder of the alias, looked up until it is there (and, for the field
// forms, holds an open table) or the handler stops retrying; a holder with
// number 0 then.
AliasHolder findAlias(const std::string& alias, bool needOpenTable, LazyErrors& errors) {
  for (;;) {
    const AliasHolder holder = holderOfAlias(alias);
    if (holder.number != 0 && (holder.openArea || !needOpenTable)) return holder;
    std::optional<rt::ErrorRecord>& error = errorsOf(errors).alias;
    if (!error)
      error = rt::newError(rt::EG_NOALIAS, rt::SUB_BASE_NOALIAS, "BASE", alias, rt::EF_CANRETRY);
    if (rt::raise(*error) != rt::Answer::Retry) return {};
  }
}

// Raises "Variable does not exist" for the field; true when the handler
// asks for a retry.
bool retryField(const std::string& field, LazyErrors& errors) {
  std::optional<rt::ErrorRecord>& error = errorsOf(errors).field;
  if (!error)
    error = rt::newError(rt::EG_NOVAR, rt::SUB_BASE_NOVAR, "BASE", field, rt::EF_CANRETRY);
  return rt::raise(*error) == rt::Answer::Retry;
}

// Runs `access` on field `field` of the alias's area with that area
// current; retries as the handler asks. Returns true when access succeeded.
// An alias whose table is still being opened counts as missing here: its
// area has no record to give yet.
template <typename Access>
bool onAliasField(const std::string& alias, const std::string& field, Access access) {
  LazyErrors errors;
  for (;;) {
    const AliasHolder holder = findAlias(alias, true, errors);
    if (holder.number == 0) return false;
    if (const std::uint16_t ordinal = holder.openArea->fieldOrdinal(field)) {
      const std::uint16_t before = currentAreaNumber();
      selectArea(holder.number);
      const bool done = access(holder.openArea, ordinal);
      selectArea(before);
      if (done) return true;
    }
    if (!retryField(field, errors)) return false;
  }
}

}  // namespace

rt::Value inAlias(const std::string& alias, const std::function<rt::Value()>& call) {
  LazyErrors errors;
  const std::uint16_t number = findAlias(alias, false, errors).number;
  if (number == 0) return {};
  const std::uint16_t before = currentAreaNumber();
  selectArea(number);
  rt::Value result = call();
  // A run that ends during the call leaves the alias's area current.
  if (!rt::quitRequested()) selectArea(before);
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
