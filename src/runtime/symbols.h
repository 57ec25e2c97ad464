// Name tables and modules. A module hands the platform a table of entries
// (name, scope flags, routine, link); public entries are bound by name into
// the program-wide name table, which is how every module reaches the same
// routine through one name.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/value.h"

namespace rt {

enum ScopeFlag : std::uint16_t {
  FS_PUBLIC = 0x0001,
  FS_STATIC = 0x0002,
  FS_FIRST = 0x0004,
  FS_INIT = 0x0008,
  FS_EXIT = 0x0010,
  FS_LOCAL = 0x0200,
  FS_DEFERRED = 0x0800,
};

struct DynSymbol;

// One entry of a module name table, in this field order.
struct Symbol {
  const char* name;
  std::uint16_t scope;
  Routine routine;     // nullptr: none
  DynSymbol* link;     // filled in by the platform at registration
};

// A program-wide name: the routine bound to it and the module that
// defines that routine ("" for the platform's own routines).
struct DynSymbol {
  std::string name;
  Routine routine = nullptr;
  std::string module;
};

struct Module {
  std::string name;
  Symbol* table = nullptr;
  std::uint16_t count = 0;
  std::uint16_t version = 0;
  std::intptr_t extra = 0;
  bool staticsDone = false;
  Symbol* staticInit = nullptr;  // entry marked init and exit, if any
  std::vector<Value> statics;    // the module's static variables
};

constexpr std::uint16_t kModuleFormatVersion = 10;

// Registers a module: format check (other than 10 -> unrecoverable 9000),
// appended to the module list, entries taken in order (static initialiser
// marked due; start routine chosen while none is and the platform is not
// initialised; public entries bound). Returns the module record.
Module* registerModule(Symbol* table, std::uint16_t count, const char* name,
                       std::uint16_t version, std::intptr_t extra);

// Modules in registration order.
const std::vector<Module*>& modules();

// The program-wide entry of a name (upper case), or nullptr.
DynSymbol* findSymbol(const std::string& name);
// The entry, created when missing.
DynSymbol* symbolFor(const std::string& name);

// The start routine's symbol entry, or nullptr when none was chosen.
Symbol* startRoutine();
Module* startModule();

// Calls a routine bound to a program-wide name, with a call-stack frame
// naming it and its module. Undefined name -> BASE/1001 "Undefined function"
// (generic 12).
Value callByName(const std::string& name, const Args& args);

// Calls the routine of an entry of a module's table, with a frame for it.
Value callEntry(const Module& module, const Symbol& entry, const Args& args);

// Platform bookkeeping used by the start-up frame.
void settleDeferredSymbols();     // init step 2
void markInitialised();           // init step 3
bool platformInitialised();
void runStaticInitialisers();     // init step 5, registration order
void runInitProcedures(const Args& args);  // init step 9
void runExitProcedures();         // stop step 2
void releaseModules();            // stop step 5 (bindings and statics)

// Forgets every module and name: tests only.
void resetSymbolsForTests();

}  // namespace rt
