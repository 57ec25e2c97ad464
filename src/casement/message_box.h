// Runs one of the kit's modal message boxes. In an automated run the answer
// comes from the automation (a click on the box's own button once it shows)
// and the box leaves one transcript line: its caption, its text and the
// answer.
//
// Every box is at least as wide as its caption needs in a window manager's
// title bar (the caption in the title-bar font, beside the window's icon
// and frame buttons), so that the caption is not cut.
#pragma once

#include <QMessageBox>
#include <string>

namespace cas {

// The box takes the actions that name its buttons ("ok", "yes", "no"); any
// other action ends the run as a script error. Returns the button that
// closed the box.
QMessageBox::StandardButton execMessageBox(QMessageBox& box, const std::string& kind);

// A box that only tells something and has one OK button. In an automated
// run it answers itself with "ok" (leaving its transcript line) and takes
// no action from the script.
void showNotice(QMessageBox& box, const std::string& kind);

}  // namespace cas
