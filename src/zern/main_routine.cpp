// MAIN: the settings phase, then the same table pass through the local
// driver (TESTE1) and the engine driver (TESTE2). Every routine is reached
// through its entry of the module's name table, with positional arguments.
// After each call a pending quit request ends the run where it stands
// (rt::QuitRun).
//
// Line numbers: every number passed to rt::setLine below is the routine's
// source line of a step, as error reports name it. Each step sets its line
// on MAIN's frame before it runs, so the error report's "Stack Calls" shows
// MAIN with the line of the step in progress. The numbers are fixed, one
// per step.
#include <string>

#include "runtime/callstack.h"
#include "runtime/error.h"
#include "runtime/memvars.h"
#include "runtime/settings.h"
#include "table/tables.h"
#include "zern/zern.h"

namespace zern {
namespace {

using rt::Args;
using rt::List;
using rt::Value;

const rt::Symbol& entry(Entry e) { return module()->table[e]; }
const char* nameOf(Entry e) { return entry(e).name; }

// A plain call, then the step boundary.
Value call(Entry e, const Args& args = {}) {
  Value result = rt::callEntry(*module(), entry(e), args);
  rt::stepBoundary();
  return result;
}

// A->(call): the call runs in the alias's work area.
void callIn(Entry alias, Entry e) {
  tbl::inAlias(nameOf(alias), [e] { return rt::callEntry(*module(), entry(e), {}); });
  rt::stepBoundary();
}

// A->F := value
void store(Entry alias, Entry field, const Value& value) {
  tbl::fieldStore(nameOf(alias), nameOf(field), value);
  rt::stepBoundary();
}

// A->F
Value read(Entry alias, Entry field) {
  Value result = tbl::fieldRead(nameOf(alias), nameOf(field));
  rt::stepBoundary();
  return result;
}

// The test structure; a new list for every create.
Value testStructure() {
  return Value(List{Value(List{"CODIGO", "C", 3, 0}), Value(List{"DESCRICAO", "C", 30, 0})});
}

// UTF-8 texts of the information boxes.
constexpr const char* kCaption = "Aten\xC3\xA7\xC3\xA3o";  // "Atenção"

// The line numbers of one pass; the fill occupies fill .. fill + 4.
struct PassLines {
  int setDefault, fileTest, create, open, fill, reopen, announce, goTop, browse, close;
};

struct Pass {
  const char* defaultDriver;
  const char* fileName;
  const char* createDriver;
  Entry alias;
  const char* message;
  PassLines line;
  Args (*openArgs)();  // built when the open runs
};

Args localOpenArgs() { return {true, Value(), "TESTE1", Value(), false, false, Value(), Value()}; }

// The engine open names the file by the current folder's full path and
// "\TESTE2", joined as they stand.
Args engineOpenArgs() {
  std::string file = call(E_TRUENAME, {"."}).asText() + "\\TESTE2";
  return {true, "ADSCDX", file, "TESTE2", false, false, Value(), Value()};
}

const Pass kLocalPass = {
    "DBFCDX", "TESTE1.DBF", "DBFCDX", E_TESTE1,
    "A seguir ser\xC3\xA1 mostrado o browse com o RDD DBFCDX",
    {28, 30, 31, 32, 33, 39, 42, 44, 45, 46}, localOpenArgs};

const Pass kEnginePass = {
    "ADS", "TESTE2.DBF", "ADSCDX", E_TESTE2,
    "A seguir ser\xC3\xA1 mostrado o browse com o RDD ADSCDX",
    {48, 50, 51, 53, 54, 61, 64, 66, 67, 68}, engineOpenArgs};

// For N from 1 to 999: a blank record, CODIGO the three-digit N, DESCRICAO
// ten copies of CODIGO as the table gives it back. The bound is tested
// before every iteration, on the line of the statement before it.
void fill(Entry alias, int line) {
  const char* n = nameOf(E_N);
  rt::setLine(line);
  rt::assignVariable(n, 1);
  rt::stepBoundary();
  while (rt::readVariable(n).asNumber() <= 999) {
    rt::setLine(line + 1);
    callIn(alias, E_DBAPPEND);
    rt::setLine(line + 2);
    store(alias, E_CODIGO, call(E_STRZERO, {rt::readVariable(n), 3, 0}));
    rt::setLine(line + 3);
    store(alias, E_DESCRICAO, call(E_REPLICATE, {read(alias, E_CODIGO), 10}));
    rt::setLine(line + 4);
    rt::assignVariable(n, rt::readVariable(n).asNumber() + 1);
    rt::stepBoundary();
  }
}

void tablePass(const Pass& p) {
  rt::setLine(p.line.setDefault);
  call(E_RDDSETDEFAULT, {p.defaultDriver});
  rt::setLine(p.line.fileTest);
  if (!call(E_FILE, {p.fileName}).asLogical()) {
    rt::setLine(p.line.create);
    call(E_DBCREATE, {p.fileName, testStructure(), p.createDriver});
    rt::setLine(p.line.open);
    call(E_DBUSEAREA, p.openArgs());
    fill(p.alias, p.line.fill);
  } else {
    rt::setLine(p.line.reopen);
    call(E_DBUSEAREA, p.openArgs());
  }
  rt::setLine(p.line.announce);
  call(E_MSGINFO, {p.message, kCaption});
  rt::setLine(p.line.goTop);
  callIn(p.alias, E_DBGOTOP);
  rt::setLine(p.line.browse);
  callIn(p.alias, E_BROWSE);
  rt::setLine(p.line.close);
  callIn(p.alias, E_DBCLOSEAREA);
}

void settingsPhase() {
  rt::setLine(6);
  call(E_SET, {rt::SET_DATEFORMAT, call(E_SETCENTURY).asLogical() ? "dd/mm/yyyy" : "dd/mm/yy"});
  rt::setLine(7);
  call(E_SETCENTURY, {"on"});
  rt::setLine(8);
  call(E_SET, {rt::SET_EPOCH, 1960});
  rt::setLine(9);
  call(E_SET, {rt::SET_DELETED, "on"});
  rt::setLine(10);
  call(E_SET, {rt::SET_EXCLUSIVE, "off"});
  rt::setLine(11);
  call(E_SETHANDLECOUNT, {155});
  rt::setLine(13);
  call(E_SET, {rt::SET_AUTOPEN, "off"});
  rt::setLine(14);
  call(E_SET, {rt::SET_OPTIMIZE, "on"});
  rt::setLine(21);
  call(E_RDDREGISTER, {"ADS", 1});
  rt::setLine(22);
  call(E_ADSSETFILETYPE, {2});
  rt::setLine(23);
  call(E_ADSLOCKING, {true});
  rt::setLine(24);
  call(E_SET, {rt::SET_MBLOCKSIZE, 33});
  rt::setLine(25);
  call(E_SET, {rt::SET_OPTIMIZE, true});
  rt::setLine(26);
  call(E_ADSSETSERVERTYPE, {1});
}

}  // namespace

// The counter N lives in MAIN's variable scope and goes when MAIN returns.
Value MAIN(const Args&) {
  rt::VariableScope variables;
  settingsPhase();
  tablePass(kLocalPass);
  tablePass(kEnginePass);
  rt::setLine(70);
  return {};
}

}  // namespace zern
