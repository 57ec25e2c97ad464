#include "casement/browse/browse_automation.h"

#include <QStringList>
#include <cstdlib>
#include <map>

namespace cas {

namespace {

using Kind = BrowseAction::Kind;

const std::map<std::string, Kind>& browseVerbs() {
  static const std::map<std::string, Kind> verbs = {
      {"exit", Kind::Exit},     {"new", Kind::New},   {"modify", Kind::Modify},
      {"delete", Kind::Delete}, {"print", Kind::Print}, {"search", Kind::Search},
      {"down", Kind::Down},     {"up", Kind::Up},     {"top", Kind::Top},
      {"bottom", Kind::Bottom}};
  return verbs;
}

// "down N", "up N": N rows, one when no N is given.
long rowCount(const Action& a) {
  if (a.arg.empty()) return 1;
  char* end = nullptr;
  const long n = std::strtol(a.arg.c_str(), &end, 10);
  if (*end != '\0' || n < 0) scriptError(quotedScriptBytes(a.verb + " " + a.arg) + " needs a count");
  return n;
}

// "modify V1|V2|...": the values in order; "modify" alone has none.
std::vector<QString> modifyValues(const Action& a) {
  std::vector<QString> values;
  if (a.arg.empty()) return values;
  for (const QString& v : QString::fromStdString(a.arg).split('|')) values.push_back(v);
  return values;
}

// "delete yes", "delete no": the confirm box's answer; "delete" leaves it
// to the next line of the script.
std::optional<Action> confirmAnswer(const Action& a) {
  if (a.arg.empty()) return std::nullopt;
  if (a.arg != "yes" && a.arg != "no")
    scriptError(quotedScriptBytes("delete " + a.arg) + ": say \"delete yes\" or \"delete no\"");
  return Action{a.arg, ""};
}

}  // namespace

BrowseAction nextBrowseAction(const std::string& shown) {
  const Action a = nextAction("browse");
  transcript("[browse] " + shown + " -> " + a.verb + (a.arg.empty() ? "" : " " + a.arg));
  const auto verb = browseVerbs().find(a.verb);
  if (verb == browseVerbs().end())
    scriptError("action \"" + a.verb + "\" does not apply to the browse dialog");
  BrowseAction action;
  action.kind = verb->second;
  switch (action.kind) {
    case Kind::Modify: action.values = modifyValues(a); break;
    case Kind::Delete: action.confirm = confirmAnswer(a); break;
    case Kind::Down:
    case Kind::Up: action.rows = rowCount(a); break;
    default: break;
  }
  return action;
}

}  // namespace cas
