/*
 * Assembles the one-line message by appending the record's fields to one string in turn. When
 * there is no OS code, the severity picks the error or the warning prefix.
 */
#include "casement/errors/error_message.h"

namespace cas {

std::string errorMessage(const rt::ErrorRecord& e) {
  std::string text;
  if (e.osCode == 0)
    text = e.severity > rt::ES_WARNING ? "Error " : "Warning ";
  else
    text = "(DOS Error " + std::to_string(e.osCode) + ") ";
  text += e.subsystem.empty() ? "???" : e.subsystem;
  text += "/" + std::to_string(e.subCode);
  text += "  " + e.description;
  if (!e.fileName.empty())
    text += ": " + e.fileName;
  else if (!e.operation.empty())
    text += ": " + e.operation;
  return text;
}

}  // namespace cas
