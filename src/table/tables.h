// The table layer: numbered work areas, aliases, the current area, the
// table commands and field access through an alias.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "runtime/value.h"
#include "table/workarea.h"

namespace tbl {

// --- work areas ---
std::uint16_t currentAreaNumber();
void selectArea(std::uint16_t number);
WorkArea* currentArea();                          // nullptr when no table is open there
WorkArea* areaAt(std::uint16_t number);
std::uint16_t areaOfAlias(const std::string& alias);  // 0 when no open area has it
std::vector<std::uint16_t> openAreaNumbers();     // ascending
std::uint16_t lowestFreeArea();
void closeArea(std::uint16_t number);             // close through the driver and free

// The alias rule: a letter or "_", then letters, digits and "_", blanks
// allowed at the end.
bool isValidAlias(const std::string& alias);
// Alias from a file name: base name, a-z upper-cased, trailing blanks cut,
// at most 32 characters.
std::string aliasFromFileName(const std::string& fileName);

// --- the call forms of a routine on an alias ---
// A->(call): selects A's area for the call and the area current before
// again afterwards, also when the call closed A. A missing alias raises
// BASE/1002 "Alias does not exist" (operation: the alias, retry only) until
// found or the answer is not retry; then returns Nil without calling.
rt::Value inAlias(const std::string& alias, const std::function<rt::Value()>& call);
// A->F := value and A->F: BASE/1002 for the alias; BASE/1003 "Variable does
// not exist" (operation: the field, retry only) for a missing field or a
// store/read the driver refuses.
void fieldStore(const std::string& alias, const std::string& field, const rt::Value& value);
rt::Value fieldRead(const std::string& alias, const std::string& field);

// --- network-error flag ---
bool netErr();
void setNetErr(bool value);

// --- table commands (platform routines) ---
rt::Value RDDREGISTER(const rt::Args& args);
rt::Value RDDSETDEFAULT(const rt::Args& args);
rt::Value DBCREATE(const rt::Args& args);
rt::Value DBUSEAREA(const rt::Args& args);
rt::Value DBAPPEND(const rt::Args& args);
rt::Value DBGOTOP(const rt::Args& args);
rt::Value DBGOBOTTOM(const rt::Args& args);
rt::Value DBSKIP(const rt::Args& args);
rt::Value DBGOTO(const rt::Args& args);
rt::Value DBCLOSEAREA(const rt::Args& args);
rt::Value DBDELETE(const rt::Args& args);
rt::Value __DBPACK(const rt::Args& args);
rt::Value DBRLOCK(const rt::Args& args);
rt::Value DBUNLOCK(const rt::Args& args);
rt::Value RECNO(const rt::Args& args);
rt::Value RECCOUNT(const rt::Args& args);
rt::Value BOF(const rt::Args& args);
rt::Value EOF_(const rt::Args& args);   // EOF (the C macro takes the plain name)
rt::Value DELETED(const rt::Args& args);
rt::Value FCOUNT(const rt::Args& args);
rt::Value FIELDNAME(const rt::Args& args);
rt::Value FIELDGET(const rt::Args& args);
rt::Value FIELDPUT(const rt::Args& args);
rt::Value ALIAS(const rt::Args& args);
rt::Value NETERR(const rt::Args& args);

// Installs the field reader of the variable rule and the platform hooks of
// the table layer (at-init callbacks, shut-down). Called once at start.
void installTableLayer();

}  // namespace tbl
