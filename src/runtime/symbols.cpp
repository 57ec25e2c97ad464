// Module registration and the program-wide name table.
//
// States: registering (modules may still supply the start routine) ->
// initialised (markInitialised: the start routine is fixed; deferred entries
// of later modules are settled as they register) -> released (bindings and
// statics dropped at stop).
//
// Binding rule for a public entry with a routine: the first module that
// defines the routine itself (FS_LOCAL) supplies it; an entry that only
// refers to a routine defined elsewhere binds it while nothing else does.
#include <cctype>
#include <map>
#include <memory>
#include <string>

#include "runtime/callstack.h"
#include "runtime/error.h"
#include "runtime/memvars.h"
#include "runtime/symbols.h"

namespace rt {

namespace {

struct Registry {
  std::vector<std::unique_ptr<Module>> owned;
  std::vector<Module*> modules;
  std::map<std::string, std::unique_ptr<DynSymbol>> names;
  Symbol* start = nullptr;
  Module* startModule = nullptr;
  bool initialised = false;
};

Registry& registry() {
  static Registry r;
  return r;
}

std::string upper(const std::string& s) {
  std::string out = s;
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

bool has(std::uint16_t scope, std::uint16_t flags) { return (scope & flags) == flags; }

bool isStaticInitialiser(const Symbol& s) { return has(s.scope, FS_INIT | FS_EXIT); }
bool isInitProcedure(const Symbol& s) { return (s.scope & (FS_INIT | FS_EXIT)) == FS_INIT; }
bool isExitProcedure(const Symbol& s) { return (s.scope & (FS_INIT | FS_EXIT)) == FS_EXIT; }

void bindPublic(const Module& module, Symbol& entry) {
  DynSymbol* d = symbolFor(entry.name);
  entry.link = d;
  if (!entry.routine || (entry.scope & FS_DEFERRED)) return;
  const bool defines = entry.scope & FS_LOCAL;
  const bool alreadyDefined = d->routine && !d->module.empty();
  if (defines ? !alreadyDefined : !d->routine) {
    d->routine = entry.routine;
    d->module = defines ? module.name : "";
  }
}

void settleDeferred(Module& module) {
  for (std::uint16_t i = 0; i < module.count; ++i) {
    Symbol& entry = module.table[i];
    if (!(entry.scope & FS_DEFERRED)) continue;
    if (DynSymbol* d = findSymbol(entry.name); d && d->routine) entry.routine = d->routine;
  }
}

// The module named in a frame for an entry's routine: the entry's own
// module when it defines it (a non-public entry can only name one of the
// module's own routines), else the module that supplied the name.
std::string definingModule(const Module& module, const Symbol& entry, Routine routine) {
  if ((entry.scope & FS_LOCAL) || !(entry.scope & FS_PUBLIC)) return module.name;
  if (entry.link && entry.link->routine == routine) return entry.link->module;
  return "";
}

Value undefinedFunction(const std::string& name, const Args& args) {
  ErrorRecord e = newError(EG_NOFUNC, 1001, "BASE", name);
  e.args = Value(List(args.begin(), args.end()));
  raise(e);
  return Value();
}

Value runFramed(Routine routine, const std::string& name, const std::string& module,
                const Args& args) {
  FrameGuard frame(name, module);
  VariableScope variables;
  return routine(args);
}

}  // namespace

Module* registerModule(Symbol* table, std::uint16_t count, const char* name,
                       std::uint16_t version, std::intptr_t extra) {
  if (version != kModuleFormatVersion) {
    unrecoverable(9000, "Module " + std::string(name ? name : "") + " has format version " +
                            std::to_string(version) + "; the expected version is " +
                            std::to_string(kModuleFormatVersion));
  }
  Registry& r = registry();
  auto owned = std::make_unique<Module>();
  Module* module = owned.get();
  module->name = name ? name : "";
  module->table = table;
  module->count = count;
  module->version = version;
  module->extra = extra;
  r.owned.push_back(std::move(owned));
  r.modules.push_back(module);

  for (std::uint16_t i = 0; i < count; ++i) {
    Symbol& entry = table[i];
    if (isStaticInitialiser(entry) && !module->staticInit) module->staticInit = &entry;
    if (!r.start && !r.initialised && (entry.scope & FS_FIRST) && !(entry.scope & FS_STATIC)) {
      r.start = &entry;
      r.startModule = module;
    }
    if (entry.scope & FS_PUBLIC) bindPublic(*module, entry);
  }
  if (r.initialised) settleDeferred(*module);
  return module;
}

const std::vector<Module*>& modules() { return registry().modules; }

DynSymbol* findSymbol(const std::string& name) {
  auto& names = registry().names;
  auto it = names.find(upper(name));
  return it == names.end() ? nullptr : it->second.get();
}

DynSymbol* symbolFor(const std::string& name) {
  const std::string key = upper(name);
  auto& slot = registry().names[key];
  if (!slot) {
    slot = std::make_unique<DynSymbol>();
    slot->name = key;
  }
  return slot.get();
}

Symbol* startRoutine() { return registry().start; }
Module* startModule() { return registry().startModule; }

Value callByName(const std::string& name, const Args& args) {
  const DynSymbol* d = findSymbol(name);
  if (!d || !d->routine) return undefinedFunction(upper(name), args);
  return runFramed(d->routine, d->name, d->module, args);
}

Value callEntry(const Module& module, const Symbol& entry, const Args& args) {
  Routine routine = entry.routine;
  if (!routine && entry.link) routine = entry.link->routine;
  if (!routine) return undefinedFunction(entry.name, args);
  return runFramed(routine, entry.name, definingModule(module, entry, routine), args);
}

void settleDeferredSymbols() {
  for (Module* m : registry().modules) settleDeferred(*m);
}

void markInitialised() { registry().initialised = true; }
bool platformInitialised() { return registry().initialised; }

void runStaticInitialisers() {
  for (std::size_t i = 0; i < registry().modules.size(); ++i) {
    Module* m = registry().modules[i];
    if (!m->staticInit || m->staticsDone) continue;
    m->staticsDone = true;
    callEntry(*m, *m->staticInit, {});
  }
}

void runInitProcedures(const Args& args) {
  for (std::size_t i = 0; i < registry().modules.size(); ++i) {
    Module* m = registry().modules[i];
    for (std::uint16_t j = 0; j < m->count; ++j)
      if (isInitProcedure(m->table[j])) callEntry(*m, m->table[j], args);
  }
}

void runExitProcedures() {
  for (std::size_t i = 0; i < registry().modules.size(); ++i) {
    Module* m = registry().modules[i];
    for (std::uint16_t j = 0; j < m->count; ++j)
      if (isExitProcedure(m->table[j])) callEntry(*m, m->table[j], {});
  }
}

void releaseModules() {
  for (Module* m : registry().modules) m->statics.clear();
  for (auto& [key, d] : registry().names) {
    d->routine = nullptr;
    d->module.clear();
  }
}

// The modules' tables are not touched: a test's table may be gone already.
void resetSymbolsForTests() { registry() = Registry{}; }

}  // namespace rt
