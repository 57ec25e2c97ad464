// Run settings: numbered values read and changed through SET, with
// listeners that are told before and after every change.
#pragma once

#include <functional>

#include "runtime/value.h"

namespace rt {

enum SetId : int {
  SET_EXACT = 1,
  SET_DECIMALS = 3,
  SET_DATEFORMAT = 4,
  SET_EPOCH = 5,
  SET_PATH = 6,
  SET_DEFAULT = 7,
  SET_EXCLUSIVE = 8,
  SET_DELETED = 11,
  SET_MBLOCKSIZE = 41,
  SET_OPTIMIZE = 44,
  SET_AUTOPEN = 45,
  SET_AUTORDER = 46,
  SET_HARDCOMMIT = 106,
  SET_DEFEXTENSIONS = 109,
  SET_ERRORLOOP = 203,
};

// Every setting back to its default: 1 false, 3 2, 4 "mm/dd/yy", 5 1900,
// 6 "", 7 "", 8 true, 11 false, 41 0, 44 true, 45 true, 46 0, 106 true,
// 109 true, 203 8; the four-digit-year switch off. Listeners stay.
void resetSettings();

// Current value of a setting (Nil for an unknown number).
const Value& setting(int id);
bool settingLogical(int id);
double settingNumber(int id);
const std::string& settingText(int id);

// Changes a setting as SET does with a new value: logical settings take
// true/false or a text whose first two letters are "ON" or first three
// "OFF" (any case), anything else leaves them unchanged; a negative value
// for 5 or 41 raises BASE/2020 "Argument error". Listeners are called
// before and after (whether or not the value differs). Returns the old value.
Value changeSetting(int id, const Value& newValue);

// SET(n[, value]): the platform routine.
Value SET(const Args& args);

// __SETCENTURY([value]): returns the switch as it was; a logical or
// "ON"/"OFF" text changes it and rewrites the date format (on: upper-cased
// with a four-letter year, "DD/MM/YYYY"; off: two-letter year). Listeners
// for setting 4 are called before and after a change.
Value __SETCENTURY(const Args& args);
bool century();

enum class SetPhase { Before, After };
using SetListener = std::function<void(int id, SetPhase phase)>;

// Returns a handle (> 0) for removeSetListener.
int addSetListener(SetListener listener);
void removeSetListener(int handle);

}  // namespace rt
