// Fuzz target: an arbitrary file opened as a table through the table layer
// with the local driver DBFCDX, as the program opens TESTE1, then walked:
// go to top, every field of up to kMaxRecords records read, a step back
// from the end; then one record appended and stored into, and the table
// closed, which must leave a file that opens again with that record more.
// Every failure must come as a runtime error to the handler; a crash,
// undefined behaviour, an unrecoverable error or a table its own close
// broke is a finding.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include <string>

#include "fuzz_check.h"
#include "fuzz_scratch.h"
#include "runtime/error.h"
#include "runtime/settings.h"
#include "support/default_or_quit.h"
#include "support/local_drivers.h"
#include "table/driver.h"
#include "table/tables.h"

using fuzz::check;

namespace {

constexpr int kMaxRecords = 64;

const fuzz::ScratchFolder& setUp() {
  static fuzz::ScratchFolder folder;
  testsupport::setUpLocalPass();
  rt::changeSetting(rt::SET_HARDCOMMIT, false);  // no flush to disk per input
  // Retry is never chosen, so no failing step is repeated.
  rt::installErrorHandler(testsupport::defaultOrQuit);
  rt::setProcessExit([](int code) {
    std::fprintf(stderr, "unrecoverable error ended the run (exit %d)\n", code);
    std::abort();
  });
  return folder;
}

void readEveryField() {
  const auto count = static_cast<long>(tbl::FCOUNT({}).asNumber());
  for (long i = 1; i <= count; ++i) {
    tbl::FIELDNAME({static_cast<double>(i)});
    tbl::FIELDGET({static_cast<double>(i)});
  }
  tbl::DELETED({});
  tbl::RECNO({});
}

// Stores into each field the value it holds (of its own type), and a text.
void storeEveryField() {
  const auto count = static_cast<long>(tbl::FCOUNT({}).asNumber());
  for (long i = 1; i <= count; ++i) {
    const rt::Value ordinal(static_cast<double>(i));
    tbl::FIELDPUT({ordinal, tbl::FIELDGET({ordinal})});
    tbl::FIELDPUT({ordinal, "fuzz"});
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const fuzz::ScratchFolder& folder = setUp();
  folder.put("FUZZ.DBF", data, size);

  // The name without extension, as the program names its table.
  const rt::Args use{true, rt::Value(), folder / "FUZZ", rt::Value(), false, false};
  if (tbl::DBUSEAREA(use).asLogical()) {
    tbl::RECCOUNT({});
    tbl::DBGOTOP({});
    for (int n = 0; n < kMaxRecords && !tbl::EOF_({}).asLogical(); ++n) {
      readEveryField();
      tbl::DBSKIP({});
    }
    readEveryField();  // the blank record at the end
    tbl::DBGOBOTTOM({});
    tbl::DBSKIP({-1.0});
    readEveryField();
    const double before = tbl::RECCOUNT({}).asNumber();
    const bool appended = tbl::DBAPPEND({}).asLogical();
    if (appended) storeEveryField();
    tbl::DBCLOSEAREA({});
    if (appended && !rt::requestPending()) {
      check(tbl::DBUSEAREA(use).asLogical(), "a table that took a record opens again");
      check(tbl::RECCOUNT({}).asNumber() >= before + 1, "the appended record is in the file");
      tbl::DBCLOSEAREA({});
    }
  }
  // A quit requested by the handler ends only this input's run.
  rt::clearRequests();
  for (std::uint16_t n : tbl::openAreaNumbers()) tbl::closeArea(n);
  return 0;
}
