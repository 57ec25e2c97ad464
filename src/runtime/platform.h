// The start and stop frame around the start routine: the argument list from
// the command line, platform initialisation and platform stop in their
// fixed orders, and the hooks through which the table layer and the GUI kit
// take part.
//
// Run states: registered -> initialising -> running -> stopping -> ended.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "runtime/value.h"

namespace rt {

// Splits the command-line text that follows the program's own name:
// entry 0 is programPath; only the blank separates; a double quote starts
// quoting anywhere and is dropped; a closing quote ends the argument at
// once; "" gives an empty argument; a lone quote at the end gives nothing;
// an unclosed quote runs to the end. At most 128 entries in all.
std::vector<std::string> splitCommandLine(const std::string& programPath,
                                          const std::string& text);

// Hands the argument list (entry 0 the program path) to the platform; the
// words beginning with "//" become platform switches and reach no routine.
void setCommandLine(const std::vector<std::string>& list);
const std::vector<std::string>& platformSwitches();
bool hasPlatformSwitch(const std::string& sw);     // exact, without "//"
std::string platformSwitchValue(const std::string& prefix);  // "ui:script=" -> rest, or ""
const std::string& programPath();
Args programArgs();  // entries 1.. without the switches, as texts

// Hooks, registered before initialisation by the layers that own them.
struct PlatformHooks {
  std::function<void()> startProcedure;   // init step 6: calls ERRORSYS
  std::function<void()> oleInitialize;    // init step 7
  std::function<void()> runAtInit;        // init step 8: table drivers' at-init callbacks
  std::function<void()> shutdownTables;   // stop step 4: close tables, driver exit calls
  std::function<void()> oleUninitialize;  // stop step 5
};
PlatformHooks& platformHooks();

// Platform exit callbacks (stop step 3), run in the order added.
void addExitCallback(std::function<void()> fn);

// Platform initialisation: error level 0 and default settings; deferred
// entries settled; initialised mark; English texts; minimal handler;
// static initialisers; start procedure; OLE; at-init callbacks; init
// procedures; 9013 when no start routine; then the start routine with the
// program's arguments (when runStart). Returns when it returns (or when a
// quit ended its run).
void platformInit(bool runStart);

// Platform stop: requests cleared; exit procedures; exit callbacks; table
// shut-down; release of variables, statics and names; OLE. Returns the
// error level.
int platformStop();

// Time of the start of the run (seconds since the epoch, with fraction).
double runStartTime();

// Forgets the command line, hooks, exit callbacks and run-start marks:
// tests only.
void resetPlatformForTests();

}  // namespace rt
