// The module ZERN: its name table, its registration with the platform and
// its two routines, MAIN (the program's start routine) and the static
// initialiser.
//
// States: unregistered -> registered (module() set, MAIN chosen as start
// routine, static initialiser due) -> statics set -> MAIN run.
#pragma once

#include <cstdint>

#include "runtime/symbols.h"
#include "runtime/value.h"

namespace zern {

// Entry numbers of the module name table. MAIN names everything it uses by
// its entry, so this order is part of MAIN's code.
enum Entry : std::uint16_t {
  E_DIVERTCONSTRUCTORCALL,  // 0
  E_GETPROCADD,
  E_TACTIVEX,
  E_ERRORSYS,
  E_MAIN,                   // 4
  E_SET,
  E_SETCENTURY,
  E_SETHANDLECOUNT,
  E_DBFCDX,                 // 8: requests, 8 to 15
  E_DBFFPT,
  E_DESCEND,
  E_ADS,
  E_ADSKEYNO,
  E_ADSKEYCOUNT,
  E_ADSGETRELKEYPOS,
  E_ADSSETRELKEYPOS,
  E_RDDREGISTER,            // 16
  E_ADSSETFILETYPE,
  E_ADSLOCKING,
  E_ADSSETSERVERTYPE,
  E_RDDSETDEFAULT,
  E_FILE,
  E_DBCREATE,
  E_DBUSEAREA,
  E_N,                      // 24: the counter variable
  E_TESTE1,                 // alias
  E_DBAPPEND,
  E_STRZERO,
  E_CODIGO,                 // field
  E_REPLICATE,
  E_DESCRICAO,              // field
  E_MSGINFO,
  E_DBGOTOP,
  E_BROWSE,
  E_DBCLOSEAREA,
  E_TRUENAME,
  E_TESTE2,                 // alias
  E_INITSTATICS,            // 37
  kEntryCount               // 38
};

constexpr const char* kModuleName = "ZERN";

// The module name table (kEntryCount entries).
rt::Symbol* nameTable();

// The module registration routine: registers the table with the platform
// (count 38, name "ZERN", format version 10, extra 0) and keeps the record.
void registerModule();

// The kept module record; nullptr before registration.
rt::Module* module();

// The module's routines as bound in its table.
rt::Value MAIN(const rt::Args& args);
rt::Value initStatics(const rt::Args& args);

}  // namespace zern
