// Unattended and scripted runs, the kit's application object and its
// message-loop count.
//
// State: the mode and the script's remaining actions, read by
// configureAutomation (again on every call); the number of kit message
// loops running; whether the run is ending (so an action asked for during
// the orderly stop of endRun ends the process at once).
#include "casement/automation.h"

#include <QApplication>
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <set>
#include <sstream>

#include "os/env.h"
#include "runtime/platform.h"
#include "runtime/symbols.h"

namespace cas {
namespace {

struct AutomationState {
  bool configured = false;
  UiMode mode = UiMode::Interactive;
  std::deque<Action> script;
  int loops = 0;
  bool ending = false;
};

AutomationState& state() {
  static AutomationState s;
  return s;
}

const std::set<std::string>& knownVerbs() {
  static const std::set<std::string> verbs = {
      "ok",  "exit",   "new", "modify", "delete", "print", "search", "down", "up",
      "top", "bottom", "retry", "quit", "default", "close", "yes",   "no"};
  return verbs;
}

std::string trimmed(const std::string& s) {
  const auto first = s.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return "";
  const auto last = s.find_last_not_of(" \t\r\n");
  return s.substr(first, last - first + 1);
}

Action parseAction(const std::string& line) {
  const std::string t = trimmed(line);
  const auto blank = t.find_first_of(" \t");
  Action a;
  a.verb = t.substr(0, blank);
  std::transform(a.verb.begin(), a.verb.end(), a.verb.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (blank != std::string::npos) a.arg = trimmed(t.substr(blank));
  return a;
}

// A script is a short list of answers; a larger file is not one.
constexpr std::uint64_t kMaxScriptBytes = 1024 * 1024;

// Why the script file could not be read, in words.
std::string unreadableReason(const std::string& path, std::uint32_t err) {
  switch (err) {
    case os::ERR_FILE_NOT_FOUND:
      return "there is no such file";
    case os::ERR_PATH_NOT_FOUND:
      return "its folder does not exist";
    case os::ERR_ACCESS_DENIED:  // also the answer for a name that is no regular file
      return os::Env::current()->fileExists(path) ? "access is denied"
                                                  : "it is not a regular file";
    case os::ERR_FILE_TOO_LARGE:
      return "it is larger than " + std::to_string(kMaxScriptBytes) + " bytes";
    default:
      return "system error " + std::to_string(err);
  }
}

// Only a regular file of a sensible size is read, and it is read before
// the run touches any table: anything else ends the run at once.
void readScript(const std::string& path) {
  std::string text;
  std::uint32_t err = 0;
  if (!os::Env::current()->readWholeFile(path, kMaxScriptBytes, &text, &err)) {
    scriptError("cannot read the script file " + quoted(path) + ": " +
                unreadableReason(path, err));
  }
  state().script.clear();
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    if (!trimmed(line).empty()) state().script.push_back(parseAction(line));
  }
}

// A text in double quotes with backslash, double quote and control
// characters escaped, and with asciiOnly every byte outside ASCII too.
std::string quotedBytes(const std::string& text, bool asciiOnly) {
  std::string out = "\"";
  for (unsigned char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c == '\n') {
      out += "\\n";
    } else if (c < 0x20 || c == 0x7F || (asciiOnly && c > 0x7F)) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02X", c);
      out += buf;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

const char* defaultVerb(const std::string& kind) {
  if (kind == "msginfo") return "ok";
  if (kind == "browse") return "exit";
  if (kind == "error") return "quit";
  if (kind == "confirm") return "no";
  if (kind == "preview") return "close";
  return nullptr;
}

const char* const kDisplayVariables[] = {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"};
constexpr char kOffscreen[] = "offscreen";

std::string environmentValue(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

bool displaySet() {
  for (const char* name : kDisplayVariables) {
    if (!environmentValue(name).empty()) return true;
  }
  return false;
}

// The displays a run was given, for a message: NAME="value", ...
std::string displaysGiven() {
  std::string out;
  for (const char* name : kDisplayVariables) {
    const std::string value = environmentValue(name);
    if (!value.empty()) out += (out.empty() ? "" : ", ") + std::string(name) + "=" + quoted(value);
  }
  return out;
}

// True when a Qt platform list ("a;b:arguments;c") names the platform.
bool listNames(const std::string& list, const std::string& platform) {
  std::istringstream entries(list);
  std::string entry;
  while (std::getline(entries, entry, ';')) {
    if (entry.substr(0, entry.find(':')) == platform) return true;
  }
  return false;
}

// The Qt platforms a run with a display tries in turn: those asked for in
// QT_QPA_PLATFORM, else those of the displays set, then offscreen. Qt ends
// the process when no platform of its list starts, as with a display that
// cannot be reached; offscreen always starts, so with it last nothing
// aborts, and a run that ends up on it can tell.
std::string platformsToTry() {
  std::string list = environmentValue("QT_QPA_PLATFORM");
  if (list.empty()) {
    if (!environmentValue("WAYLAND_DISPLAY").empty()) list = "wayland";
    if (!environmentValue("DISPLAY").empty()) list += list.empty() ? "xcb" : ";xcb";
  }
  if (!listNames(list, kOffscreen)) list += std::string(";") + kOffscreen;
  return list;
}

[[noreturn]] void noDisplay(const std::string& why) {
  std::fprintf(stderr,
               "zern: no display to show the dialogs on (%s); run it with //ui:auto or "
               "//ui:script=FILE to answer them unattended\n",
               why.c_str());
  endRun(2);
}

// In an automated run standard error carries the transcript and the
// program's own messages only: Qt's notices and warnings say nothing about
// the run and would break up the transcript, whoever chose the platform;
// Qt's critical and fatal messages still pass. In every run, the offscreen
// platform's notices (it cannot pass size hints on, there is no runtime
// folder of a desktop session) are dropped.
QtMessageHandler previousMessageHandler = nullptr;
void keepTranscriptClean(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  const bool notice = type == QtDebugMsg || type == QtInfoMsg || type == QtWarningMsg;
  if (notice && state().configured && state().mode != UiMode::Interactive) return;
  if (text.contains("propagateSizeHints") || text.contains("XDG_RUNTIME_DIR")) return;
  if (previousMessageHandler) previousMessageHandler(type, context, text);
}

}  // namespace

void configureAutomation() {
  AutomationState& s = state();
  s.configured = true;
  const std::string script = rt::platformSwitchValue("ui:script=");
  if (!script.empty()) {
    s.mode = UiMode::Script;
    readScript(script);
  } else if (rt::hasPlatformSwitch("ui:auto")) {
    s.mode = UiMode::Auto;
    s.script.clear();
  } else {
    s.mode = UiMode::Interactive;
    s.script.clear();
  }
}

UiMode uiMode() {
  if (!state().configured) configureAutomation();
  return state().mode;
}

Action nextAction(const std::string& dialogKind) {
  switch (uiMode()) {
    case UiMode::Interactive:
      return {};
    case UiMode::Auto: {
      const char* verb = defaultVerb(dialogKind);
      if (!verb) scriptError("no automatic answer for a " + dialogKind + " dialog");
      return {verb, ""};
    }
    case UiMode::Script:
      break;
  }
  AutomationState& s = state();
  if (s.script.empty()) {
    scriptError("the script has run out: no action left for the " + dialogKind + " dialog");
  }
  Action a = s.script.front();
  s.script.pop_front();
  if (!knownVerbs().count(a.verb)) {
    // The verb is whatever the file held: its bytes are shown escaped.
    scriptError("unknown action " + quotedScriptBytes(a.verb) + " for the " + dialogKind +
                " dialog");
  }
  return a;
}

void pushBackAction(const Action& action) { state().script.push_front(action); }

void transcript(const std::string& line) {
  if (uiMode() == UiMode::Interactive) return;
  std::fprintf(stderr, "%s\n", line.c_str());
  std::fflush(stderr);
}

std::string quoted(const std::string& utf8) { return quotedBytes(utf8, false); }

std::string quotedScriptBytes(const std::string& bytes) { return quotedBytes(bytes, true); }

void scriptError(const std::string& message) {
  std::fprintf(stderr, "ui:script: %s\n", message.c_str());
  endRun(3);
}

void endRun(int exitCode) {
  std::fflush(stdout);
  std::fflush(stderr);
  AutomationState& s = state();
  if (!s.ending && rt::platformInitialised()) {
    s.ending = true;
    rt::platformStop();
  }
  std::fflush(stdout);
  std::fflush(stderr);
  std::_Exit(exitCode);
}

bool guiAvailable() {
  return QCoreApplication::instance() != nullptr || displaySet() || uiMode() != UiMode::Interactive;
}

void ensureApplication() {
  if (QCoreApplication::instance()) return;
  const bool interactive = uiMode() == UiMode::Interactive;
  const std::string given = displaysGiven();
  bool offscreenIsFallback = false;
  if (!displaySet()) {
    if (interactive) noDisplay("neither DISPLAY nor WAYLAND_DISPLAY is set");
    setenv("QT_QPA_PLATFORM", kOffscreen, 1);
  } else {
    offscreenIsFallback = !listNames(environmentValue("QT_QPA_PLATFORM"), kOffscreen);
    setenv("QT_QPA_PLATFORM", platformsToTry().c_str(), 1);
  }
  previousMessageHandler = qInstallMessageHandler(keepTranscriptClean);  // offscreen or not
  // The application lives to the end of the process: dialogs may still be
  // shown while the platform stops.
  static int argc = 1;
  static char name[] = "zern";
  static char* argv[] = {name, nullptr};
  new QApplication(argc, argv);
  // An automated run goes on offscreen; a person would see nothing there.
  if (interactive && offscreenIsFallback && QGuiApplication::platformName() == kOffscreen) {
    noDisplay("it cannot be reached: " + given);
  }
}

bool messageLoopActive() { return state().loops > 0; }

MessageLoopGuard::MessageLoopGuard() { ++state().loops; }
MessageLoopGuard::~MessageLoopGuard() { --state().loops; }

}  // namespace cas
