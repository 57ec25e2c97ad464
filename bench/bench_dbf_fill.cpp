// The local driver's fill, open and pack costs.
//
// Fill: N records appended through the table layer as the program does it
// (append, store CODIGO, read it back, store DESCRICAO), against a plain
// loop that writes the same 34-byte records with one write each; both end
// with one flush to disk. Open: an open and close of the 1M-record table
// against one of the 999-record table. Pack: 1M records with one deleted.
//
// Usage: bench_dbf_fill [folder]   (default: a new folder under /tmp)
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "dbf/dbf_start.h"
#include "runtime/error.h"
#include "runtime/settings.h"
#include "table/driver.h"
#include "table/tables.h"

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

std::string code(long n) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%03ld", n % 1000);
  return buf;
}

rt::Value structure() {
  return rt::Value(rt::List{rt::Value(rt::List{"CODIGO", "C", 3, 0}),
                            rt::Value(rt::List{"DESCRICAO", "C", 30, 0})});
}

bool openTable(const std::string& name) {
  return tbl::DBUSEAREA({true, rt::Value(), name, rt::Value(), false, false}).asLogical();
}

void closeTable(const std::string& alias) {
  tbl::inAlias(alias, [] { return tbl::DBCLOSEAREA({}); });
}

// Seconds for create + open + N appends with their field work + close.
double fillThroughTableLayer(const std::string& name, long n) {
  std::filesystem::remove(name + ".DBF");
  const Clock::time_point start = Clock::now();
  tbl::DBCREATE({name + ".DBF", structure(), "DBFCDX"});
  openTable(name);
  for (long i = 1; i <= n; ++i) {
    tbl::inAlias(name, [] { return tbl::DBAPPEND({}); });
    tbl::fieldStore(name, "CODIGO", code(i));
    const std::string c = tbl::fieldRead(name, "CODIGO").asText();
    std::string desc;
    desc.reserve(30);
    for (int k = 0; k < 10; ++k) desc += c;
    tbl::fieldStore(name, "DESCRICAO", desc);
  }
  closeTable(name);
  return secondsSince(start);
}

// Seconds for the same bytes written by hand: header, then one write per record.
double fillPlainLoop(const std::string& file, long n) {
  const Clock::time_point start = Clock::now();
  int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) return -1;
  std::vector<char> header(98, 0);
  header[0] = 0x03;
  if (::pwrite(fd, header.data(), header.size(), 0) != 98) return -1;
  char rec[34];
  for (long i = 1; i <= n; ++i) {
    const std::string c = code(i);
    rec[0] = ' ';
    for (int k = 0; k < 11; ++k) std::copy(c.begin(), c.end(), rec + 1 + 3 * k);
    if (::pwrite(fd, rec, sizeof rec, 98 + (i - 1) * 34) != 34) return -1;
  }
  ::fsync(fd);
  ::close(fd);
  return secondsSince(start);
}

// Mean seconds of one open and close over `rounds`.
double openClose(const std::string& name, int rounds) {
  const Clock::time_point start = Clock::now();
  for (int i = 0; i < rounds; ++i) {
    openTable(name);
    closeTable(name);
  }
  return secondsSince(start) / rounds;
}

double packWithOneDeleted(const std::string& name, std::uint32_t recNo) {
  openTable(name);
  tbl::WorkArea* area = tbl::areaAt(tbl::areaOfAlias(name));
  area->goTo(recNo);
  area->deleteRecord();
  const Clock::time_point start = Clock::now();
  area->pack();
  const double s = secondsSince(start);
  closeTable(name);
  return s;
}

}  // namespace

int main(int argc, char** argv) {
  std::string folder = argc > 1 ? argv[1] : "";
  if (folder.empty()) {
    char tmpl[] = "/tmp/bench-dbf-XXXXXX";
    if (!mkdtemp(tmpl)) return 1;
    folder = tmpl;
  }
  std::filesystem::current_path(folder);
  rt::resetSettings();
  rt::changeSetting(rt::SET_DELETED, true);
  rt::changeSetting(rt::SET_AUTOPEN, false);
  rt::installErrorHandler(rt::minimalErrorHandler);
  dbf::startDBFFPT();
  dbf::startDBF();
  dbf::startDBFNTX();
  dbf::startDBFCDX();
  tbl::runAtInitCallbacks();
  tbl::setDefaultDriver("DBFCDX");

  std::printf("local driver fill (folder %s)\n\n", folder.c_str());
  std::printf("%10s %14s %14s %16s %16s %7s\n", "records", "table s", "plain s", "table rec/s",
              "plain rec/s", "ratio");
  const long sizes[] = {999, 100000, 1000000};
  const char* names[] = {"T999", "T100K", "T1M"};
  for (int i = 0; i < 3; ++i) {
    const long n = sizes[i];
    // Best of three rounds each, alternating, so that neither side gains
    // from the page cache or write-back state the other left behind.
    double table = 1e9, plain = 1e9;
    const std::string plainFile = std::string("PLAIN_") + names[i] + ".DBF";
    for (int round = 0; round < 3; ++round) {
      plain = std::min(plain, fillPlainLoop(plainFile, n));
      table = std::min(table, fillThroughTableLayer(names[i], n));
    }
    std::filesystem::remove(plainFile);
    std::printf("%10ld %14.4f %14.4f %16.0f %16.0f %7.2f\n", n, table, plain, n / table,
                n / plain, table / plain);
  }

  double small = 1e9, large = 1e9;
  for (int round = 0; round < 5; ++round) {
    small = std::min(small, openClose("T999", 1000));
    large = std::min(large, openClose("T1M", 1000));
  }
  std::printf("\nopen + close     999 records: %9.1f us\n", small * 1e6);
  std::printf("open + close 1000000 records: %9.1f us (%.2fx)\n", large * 1e6, large / small);

  const double pack = packWithOneDeleted("T1M", 500000);
  std::printf("\npack of 1000000 records with one deleted: %.3f s\n", pack);

  if (argc <= 1) std::filesystem::remove_all(folder);
  return 0;
}
