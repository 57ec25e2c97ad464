// Start hooks of the local driver family: each makes its drivers known to
// the table layer and queues the at-init callback that registers them.
#include "dbf/dbf_start.h"

#include <string>
#include <vector>

#include "dbf/dbf_drivers.h"
#include "table/driver.h"

namespace dbf {
namespace {

template <typename D>
void addFactory(const std::string& name) {
  tbl::addDriverFactory(name, [] { return std::make_unique<D>(); });
}

// The hook's drivers become known now; they are registered, in this order,
// when the platform runs the at-init callbacks.
void queueRegistration(const std::vector<std::string>& names) {
  addFactory<DbfDriver>("DBF");
  addFactory<DbfFptDriver>("DBFFPT");
  addFactory<DbfCdxDriver>("DBFCDX");
  addFactory<DbfNtxDriver>("DBFNTX");
  addFactory<DbfBlobDriver>("DBFBLOB");
  tbl::queueAtInit([names] { tbl::registerDriversOrDie(names); });
}

}  // namespace

void startDBF() { queueRegistration({"DBF"}); }
void startDBFFPT() { queueRegistration({"DBF", "DBFFPT", "DBFBLOB"}); }
void startDBFNTX() { queueRegistration({"DBF", "DBFFPT", "DBFNTX"}); }
void startDBFCDX() { queueRegistration({"DBF", "DBFFPT", "DBFCDX"}); }

rt::Value DBFCDX(const rt::Args&) { return {}; }
rt::Value DBFFPT(const rt::Args&) { return {}; }

}  // namespace dbf
