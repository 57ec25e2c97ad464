/*
 * Runs the start-up steps and passes argv's words after the program name to the platform as one
 * command line, then starts and stops the platform.
 */
#include "zern/program.h"

#include <new>
#include <string>
#include <vector>

#include "os/env.h"
#include "runtime/platform.h"
#include "zern/command_line.h"
#include "zern/startup.h"

namespace zern {

int runProgram(int argc, char** argv) {
  try {
    runStartupTable();
    std::vector<std::string> words;
    for (int i = 1; i < argc; ++i) words.emplace_back(argv[i]);
    rt::setCommandLine(
        rt::splitCommandLine(os::Env::current()->programPath(), joinCommandLine(words)));
  } catch (const std::bad_alloc&) {
    return 1;
  }
  rt::platformInit(true);
  return rt::platformStop();
}

}  // namespace zern
