// The program entry: the start-up table, the argument list from the command
// line, then platform initialisation (which runs MAIN) and platform stop,
// whose error level is the exit code. Running out of memory before the
// platform starts ends the process with exit code 1 and no message.
#include <new>
#include <string>
#include <vector>

#include "os/env.h"
#include "runtime/platform.h"
#include "zern/command_line.h"
#include "zern/startup.h"

int main(int argc, char** argv) {
  try {
    zern::runStartupTable();
    std::vector<std::string> words;
    for (int i = 1; i < argc; ++i) words.emplace_back(argv[i]);
    rt::setCommandLine(rt::splitCommandLine(os::Env::current()->programPath(),
                                            zern::joinCommandLine(words)));
  } catch (const std::bad_alloc&) {
    return 1;
  }
  rt::platformInit(true);
  return rt::platformStop();
}
