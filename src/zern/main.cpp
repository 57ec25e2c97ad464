// The program entry.
#include "zern/program.h"

int main(int argc, char** argv) { return zern::runProgram(argc, argv); }
