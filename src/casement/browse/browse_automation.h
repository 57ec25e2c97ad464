// The automation's side of the browse dialog: its next scripted (or
// automatic) action, written to the transcript, checked and parsed, so that
// the dialog only carries out actions that are already whole.
#pragma once

#include <QString>
#include <optional>
#include <string>
#include <vector>

#include "casement/automation.h"

namespace cas {

struct BrowseAction {
  enum class Kind { Exit, New, Modify, Delete, Print, Search, Down, Up, Top, Bottom };
  Kind kind = Kind::Exit;
  // Modify: the values for the editable fields, in order; none ends the
  // sequence at once.
  std::vector<QString> values;
  // Down, Up: how many rows to move.
  long rows = 1;
  // Delete: the answer for its confirm box, when the script gives one.
  std::optional<Action> confirm;
};

// Takes the next action for the browse dialog and writes its transcript
// line, "[browse] <shown> -> <action>", with shown what the dialog shows.
// An action the browse cannot take, or one whose argument is not what it
// needs, ends the run as a script error.
BrowseAction nextBrowseAction(const std::string& shown);

}  // namespace cas
