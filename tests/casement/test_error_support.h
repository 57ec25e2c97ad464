// Shared set-up of the error handler's tests: a temporary current folder,
// a Qt application on the offscreen platform, and scripted dialog answers.
#pragma once

#include <QApplication>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "casement/automation.h"
#include "os/test_temp_folder.h"
#include "runtime/platform.h"

// Makes a fresh temporary folder the current folder for its lifetime.
class InTempFolder {
 public:
  InTempFolder() : previous_(std::filesystem::current_path()) {
    std::filesystem::current_path(folder_.path());
  }
  ~InTempFolder() { std::filesystem::current_path(previous_); }
  const TempFolder& folder() const { return folder_; }

 private:
  TempFolder folder_;
  std::filesystem::path previous_;
};

inline void ensureTestApplication() {
  if (QApplication::instance() != nullptr) return;
  ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
  static int argc = 1;
  static char name[] = "test_casement";
  static char* argv[] = {name, nullptr};
  new QApplication(argc, argv);
}

// Dialogs answered from a script of actions (one per line) for its
// lifetime; interactive mode again afterwards.
class ScriptedAnswers {
 public:
  explicit ScriptedAnswers(const std::vector<std::string>& actions) {
    std::ofstream script(folder_ / "answers.txt");
    for (const auto& a : actions) script << a << "\n";
    script.close();
    rt::setCommandLine({"test_casement", "//ui:script=" + (folder_ / "answers.txt")});
    cas::configureAutomation();
    ensureTestApplication();
  }
  ~ScriptedAnswers() {
    rt::setCommandLine({"test_casement"});
    cas::configureAutomation();
  }

 private:
  TempFolder folder_;
};
