// Unattended and scripted runs of the kit's dialogs, chosen by the
// platform switches "//ui:auto" and "//ui:script=FILE". In both modes every
// dialog writes one transcript line to standard error: what it showed and
// the answer. The actions drive the real widgets.
#pragma once

#include <optional>
#include <string>

namespace cas {

enum class UiMode { Interactive, Auto, Script };

// Reads the platform switches (called by the kit's init; safe to call again).
void configureAutomation();
UiMode uiMode();

// One scripted action: the verb ("ok", "exit", "new", "modify", "delete",
// "print", "search", "down", "up", "top", "bottom", "retry", "quit",
// "default", "close"; "yes", "no" for a confirm box) and the rest of its
// line.
struct Action {
  std::string verb;
  std::string arg;
};

// The next action for a dialog of the given kind ("msginfo", "browse",
// "error", "confirm", "preview"). Auto mode answers the kind's default
// (msginfo "ok", browse "exit", error "quit", confirm "no", preview
// "close"). Script mode takes the next line; a script that has run out
// ends the run with a clear message on standard error and exit code 3.
// An interactive run gets an empty action.
Action nextAction(const std::string& dialogKind);

// Puts an action back so the next call returns it again (a dialog that
// reads ahead and finds an action for its caller).
void pushBackAction(const Action& action);

// One transcript line ("[kind] ...") to standard error, when automated.
void transcript(const std::string& line);

// A UTF-8 text in double quotes for a transcript line, with backslash,
// double quote and control characters escaped.
std::string quoted(const std::string& utf8);

// Bytes read from a script file, in double quotes for a message, with every
// byte outside printable ASCII escaped, so a stray byte cannot garble the
// terminal.
std::string quotedScriptBytes(const std::string& bytes);

// Ends the run because the script holds an action that the dialog cannot
// take: message on standard error, exit code 3.
[[noreturn]] void scriptError(const std::string& message);

// Ends the run from inside a dialog: the platform's orderly stop when the
// platform is running (tables closed through their drivers), then the
// process ends with the code.
[[noreturn]] void endRun(int exitCode);

// --- the kit's Qt application and message loops ---
// True when a window can be shown: a display is set, a Qt platform was
// chosen, the run is automated (offscreen), or the application exists.
bool guiAvailable();

// Makes sure the application object exists (offscreen platform when
// automated and no display is set). Without a display in an interactive
// run it says so on standard error and ends the run with exit code 2.
void ensureApplication();

// True while one of the kit's modal dialogs or windows runs its message
// loop; the error handler repeats an operation only then.
bool messageLoopActive();

// Marks a message loop as running for its lifetime.
class MessageLoopGuard {
 public:
  MessageLoopGuard();
  ~MessageLoopGuard();
  MessageLoopGuard(const MessageLoopGuard&) = delete;
  MessageLoopGuard& operator=(const MessageLoopGuard&) = delete;
};

}  // namespace cas
