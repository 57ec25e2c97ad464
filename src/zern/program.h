// The whole run of the program: the start-up table, the argument list from
// the command line, then platform initialisation (which runs MAIN) and
// platform stop, whose error level is the exit code. Running out of memory
// before the platform starts ends the run with exit code 1 and no message.
#pragma once

namespace zern {

// argv as main receives it: the program's name, then the words.
int runProgram(int argc, char** argv);

}  // namespace zern
