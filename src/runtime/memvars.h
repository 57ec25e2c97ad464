// Undeclared variables of a routine's run: created by their first
// assignment, released when the routine that created them returns. A read
// of a name first looks for a field of that name in the current work area.
#pragma once

#include <functional>
#include <string>

#include "runtime/value.h"

namespace rt {

// Routine scope: variables created while the guard lives are released
// when it ends.
class VariableScope {
 public:
  VariableScope();
  ~VariableScope();
  VariableScope(const VariableScope&) = delete;
  VariableScope& operator=(const VariableScope&) = delete;
};

// Assignment: always writes the variable (creating it in the innermost scope).
void assignVariable(const std::string& name, const Value& value);

// Read: a field of that name in the current work area first, else the
// variable; neither -> BASE/1003 "Variable does not exist" (retry allowed).
Value readVariable(const std::string& name);

bool variableExists(const std::string& name);

// Installed by the table layer: looks up a field of the current work area.
using FieldReader = std::function<bool(const std::string& name, Value* out)>;
void setFieldReader(FieldReader reader);

// Releases every variable (platform stop).
void releaseVariables();

}  // namespace rt
