// Start hooks of the local driver family, called from the start-up table.
// Each queues its at-init callback: DBFCDX registers "DBF", "DBFFPT",
// "DBFCDX"; DBFNTX "DBF", "DBFFPT", "DBFNTX"; DBF "DBF"; DBFFPT "DBF",
// "DBFFPT", "DBFBLOB".
#pragma once

#include "runtime/value.h"

namespace dbf {

void startDBF();
void startDBFFPT();
void startDBFNTX();
void startDBFCDX();

// The drivers' routines of their own names, which do nothing; binding them
// makes the drivers part of the program.
rt::Value DBFCDX(const rt::Args& args);
rt::Value DBFFPT(const rt::Args& args);

}  // namespace dbf
