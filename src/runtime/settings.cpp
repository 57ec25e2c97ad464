// Run settings: a fixed table of numbered values with their kinds and
// defaults, the SET and __SETCENTURY routines, and the listeners that the
// table layer uses to keep the engine in step.
//
// Every SET that passes a new value notifies the listeners before and after,
// whether or not the value changes; __SETCENTURY notifies the listeners of
// the date format (4) around each change of the switch.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "runtime/error.h"
#include "runtime/settings.h"

namespace rt {

namespace {

enum class Kind { Logical, Number, Text };

struct SettingDef {
  int id;
  Kind kind;
  Value defaultValue;
};

const std::vector<SettingDef>& definitions() {
  static const std::vector<SettingDef> defs = {
      {SET_EXACT, Kind::Logical, Value(false)},
      {SET_DECIMALS, Kind::Number, Value(2)},
      {SET_DATEFORMAT, Kind::Text, Value("mm/dd/yy")},
      {SET_EPOCH, Kind::Number, Value(1900)},
      {SET_PATH, Kind::Text, Value("")},
      {SET_DEFAULT, Kind::Text, Value("")},
      {SET_EXCLUSIVE, Kind::Logical, Value(true)},
      {SET_DELETED, Kind::Logical, Value(false)},
      {SET_MBLOCKSIZE, Kind::Number, Value(0)},
      {SET_OPTIMIZE, Kind::Logical, Value(true)},
      {SET_AUTOPEN, Kind::Logical, Value(true)},
      {SET_AUTORDER, Kind::Number, Value(0)},
      {SET_HARDCOMMIT, Kind::Logical, Value(true)},
      {SET_DEFEXTENSIONS, Kind::Logical, Value(true)},
      {SET_ERRORLOOP, Kind::Number, Value(8)},
  };
  return defs;
}

const SettingDef* definition(int id) {
  for (const SettingDef& d : definitions())
    if (d.id == id) return &d;
  return nullptr;
}

struct State {
  std::map<int, Value> values;
  bool century = false;
  std::vector<std::pair<int, SetListener>> listeners;
  int nextHandle = 1;
  State() { reset(); }
  void reset() {
    values.clear();
    for (const SettingDef& d : definitions()) values[d.id] = d.defaultValue;
    century = false;
  }
};

State& state() {
  static State s;
  return s;
}

void notify(int id, SetPhase phase) {
  // A copy: a listener may add or remove listeners.
  const auto listeners = state().listeners;
  for (const auto& [handle, fn] : listeners) fn(id, phase);
}

bool startsWithNoCase(const std::string& text, const char* prefix) {
  std::size_t i = 0;
  for (; prefix[i]; ++i) {
    if (i >= text.size()) return false;
    if (std::toupper(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  }
  return true;
}

// true/false, or a text whose first two letters are "ON" or first three
// "OFF" in any case; anything else is no value.
std::optional<bool> logicalOf(const Value& v) {
  if (v.isLogical()) return v.asLogical();
  if (v.isText()) {
    if (startsWithNoCase(v.asText(), "ON")) return true;
    if (startsWithNoCase(v.asText(), "OFF")) return false;
  }
  return std::nullopt;
}

// The date format with every run of year letters made four or two long,
// upper-cased as a whole.
std::string withYearWidth(const std::string& format, bool fourDigits) {
  std::string out;
  for (std::size_t i = 0; i < format.size();) {
    const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(format[i])));
    if (c == 'Y') {
      while (i < format.size() && (format[i] == 'y' || format[i] == 'Y')) ++i;
      out += fourDigits ? "YYYY" : "YY";
    } else {
      out += c;
      ++i;
    }
  }
  return out;
}

// Applies a new value of the setting's kind; a value of another kind, or a
// negative epoch or memo block size, leaves the setting as it is.
void apply(const SettingDef& def, const Value& newValue) {
  Value& current = state().values[def.id];
  switch (def.kind) {
    case Kind::Logical:
      if (auto b = logicalOf(newValue)) current = Value(*b);
      break;
    case Kind::Text:
      if (newValue.isText()) current = newValue;
      break;
    case Kind::Number: {
      if (!newValue.isNumber()) break;
      const double n = std::trunc(newValue.asNumber());
      if (n < 0 && (def.id == SET_EPOCH || def.id == SET_MBLOCKSIZE)) {
        ErrorRecord e = newError(EG_ARG, 2020, "BASE", "SET");
        e.args = Value(List{Value(def.id), newValue});
        raise(e);
        break;
      }
      current = Value(n);
      break;
    }
  }
}

}  // namespace

void resetSettings() { state().reset(); }

const Value& setting(int id) {
  static const Value nil;
  auto it = state().values.find(id);
  return it == state().values.end() ? nil : it->second;
}

bool settingLogical(int id) { return setting(id).asLogical(); }
double settingNumber(int id) { return setting(id).asNumber(); }
const std::string& settingText(int id) { return setting(id).asText(); }

Value changeSetting(int id, const Value& newValue) {
  const SettingDef* def = definition(id);
  if (!def) return Value();
  Value old = setting(id);
  notify(id, SetPhase::Before);
  apply(*def, newValue);
  notify(id, SetPhase::After);
  return old;
}

// SET(n[, value]): the old value; a second argument that is not empty
// changes the setting.
Value SET(const Args& args) {
  if (!arg(args, 0).isNumber()) return Value();
  const int id = static_cast<int>(arg(args, 0).asNumber());
  if (args.size() >= 2 && !args[1].isNil()) return changeSetting(id, args[1]);
  return setting(id);
}

Value __SETCENTURY(const Args& args) {
  const bool old = state().century;
  const std::optional<bool> wanted = logicalOf(arg(args, 0));
  if (wanted && *wanted != old) {
    notify(SET_DATEFORMAT, SetPhase::Before);
    state().century = *wanted;
    Value& format = state().values[SET_DATEFORMAT];
    format = Value(withYearWidth(format.asText(), *wanted));
    notify(SET_DATEFORMAT, SetPhase::After);
  }
  return Value(old);
}

bool century() { return state().century; }

int addSetListener(SetListener listener) {
  const int handle = state().nextHandle++;
  state().listeners.emplace_back(handle, std::move(listener));
  return handle;
}

void removeSetListener(int handle) {
  auto& ls = state().listeners;
  ls.erase(std::remove_if(ls.begin(), ls.end(),
                          [handle](const auto& l) { return l.first == handle; }),
           ls.end());
}

}  // namespace rt
