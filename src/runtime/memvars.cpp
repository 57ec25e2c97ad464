// Undeclared variables: one list of (name, value) in creation order, cut
// back to its length at the start of a routine scope when that scope ends.
// Names are matched without regard to case.
//
// Read rule: a field of that name in the current work area wins over the
// variable; assignment always writes the variable.
#include <algorithm>
#include <cctype>
#include <utility>
#include <vector>

#include "runtime/error.h"
#include "runtime/memvars.h"

namespace rt {

namespace {

struct Variables {
  std::vector<std::pair<std::string, Value>> items;
  FieldReader fieldReader;
};

Variables& vars() {
  static Variables v;
  return v;
}

std::string upper(const std::string& s) {
  std::string out = s;
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

// The most recently created variable of that name.
Value* findVariable(const std::string& name) {
  const std::string key = upper(name);
  auto& items = vars().items;
  for (auto it = items.rbegin(); it != items.rend(); ++it)
    if (it->first == key) return &it->second;
  return nullptr;
}

bool readOnce(const std::string& name, Value* out) {
  if (vars().fieldReader && vars().fieldReader(name, out)) return true;
  if (const Value* v = findVariable(name)) {
    *out = *v;
    return true;
  }
  return false;
}

// Where the innermost scope began; scopes nest strictly.
std::vector<std::size_t>& scopeStarts() {
  static std::vector<std::size_t> starts;
  return starts;
}

}  // namespace

VariableScope::VariableScope() { scopeStarts().push_back(vars().items.size()); }

VariableScope::~VariableScope() {
  auto& items = vars().items;
  items.resize(std::min(items.size(), scopeStarts().back()));
  scopeStarts().pop_back();
}

void assignVariable(const std::string& name, const Value& value) {
  if (Value* v = findVariable(name)) {
    *v = value;
    return;
  }
  vars().items.emplace_back(upper(name), value);
}

Value readVariable(const std::string& name) {
  Value out;
  if (readOnce(name, &out)) return out;
  // One record for the whole look-up, so that its tries count the retries.
  ErrorRecord e = newError(EG_NOVAR, 1003, "BASE", name, EF_CANRETRY);
  while (raise(e) == Answer::Retry)
    if (readOnce(name, &out)) return out;
  return Value();
}

bool variableExists(const std::string& name) { return findVariable(name) != nullptr; }

void setFieldReader(FieldReader reader) { vars().fieldReader = std::move(reader); }

void releaseVariables() { vars().items.clear(); }

}  // namespace rt
