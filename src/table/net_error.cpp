// The network-error flag: cleared by the table commands that open or
// append, set by the error handler when it settles a sharing failure quietly.
#include "table/tables.h"

namespace tbl {

namespace {
bool flag = false;
}  // namespace

bool netErr() { return flag; }
void setNetErr(bool value) { flag = value; }

// NETERR([new]): a logical argument sets the flag; returns the flag as it is then.
rt::Value NETERR(const rt::Args& args) {
  if (rt::arg(args, 0).isLogical()) setNetErr(rt::arg(args, 0).asLogical());
  return netErr();
}

}  // namespace tbl
