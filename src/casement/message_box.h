// Runs one of the kit's modal message boxes. In an automated run the answer
// comes from the automation (a click on the box's own button once it shows)
// and the box leaves one transcript line: its caption, its text and the
// answer.
#pragma once

#include <QMessageBox>
#include <map>
#include <string>

namespace cas {

// verbs: the actions the box takes, each with the button it clicks. An
// action that is not among them ends the run as a script error. Returns the
// button that closed the box.
QMessageBox::StandardButton execMessageBox(
    QMessageBox& box, const std::string& kind,
    const std::map<std::string, QMessageBox::StandardButton>& verbs);

}  // namespace cas
