// Shared set-up of the kit's tests: a Qt application on the
// offscreen platform, and scripted dialog answers.
#pragma once

#include <QApplication>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "casement/automation.h"
#include "runtime/platform.h"
#include "support/temp_folder.h"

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
  testsupport::TempFolder folder_;
};
