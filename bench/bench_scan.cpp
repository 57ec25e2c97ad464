// Reads: every record of a table in record order, and a go bottom over
// hidden records, each held beside plain reads of the same file.
//
// Scan of N records (default 1M), each path reading every record:
// - fread:  stdio's buffered fread of each record, one after the other;
// - pread:  one pread per record;
// - local / engine: the table layer's work area over the local driver
//   (DBFCDX) or the engine driver (ADSCDX), open for exclusive use: go top,
//   then for each record its two field values and a skip of 1.
// Go bottom: the browse's BrowseCursor over a table of N records whose
// records after the first are all deleted (hidden by setting 11), from
// the first page to the bottom, for both drivers.
//
// Each figure is the best of 3 rounds, the paths taking turns; every
// figure is also printed as a ratio to the fread loop. Lines starting with
// "figure" carry the seconds for bench/scan_peers.py.
//
// Usage: bench_scan [folder [records]]   (default: 1000000)
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "bench_support.h"
#include "casement/browse/browse_cursor.h"

namespace {

using bench::Clock;
using bench::secondsSince;

constexpr int kRounds = 3;
constexpr int kPageRows = 20;
constexpr std::size_t kRecordLength = 34;

long headerLengthOf(const std::string& file) {
  unsigned char header[32];
  std::FILE* f = std::fopen(file.c_str(), "rb");
  if (!f || std::fread(header, 1, sizeof header, f) != sizeof header) std::exit(1);
  std::fclose(f);
  return header[8] | (header[9] << 8);
}

void expectRecords(const char* path, long seen, long count) {
  if (seen == count) return;
  std::fprintf(stderr, "%s read %ld records of %ld\n", path, seen, count);
  std::exit(1);
}

double freadLoop(const std::string& file, long count) {
  const long header = headerLengthOf(file);
  const Clock::time_point start = Clock::now();
  std::FILE* f = std::fopen(file.c_str(), "rb");
  std::fseek(f, header, SEEK_SET);
  char record[kRecordLength];
  long seen = 0;
  long live = 0;
  while (seen < count && std::fread(record, 1, sizeof record, f) == sizeof record) {
    ++seen;
    live += record[0] == ' ';
  }
  std::fclose(f);
  const double t = secondsSince(start);
  expectRecords("fread", seen, count);
  return live >= 0 ? t : 0;
}

double preadLoop(const std::string& file, long count) {
  const long header = headerLengthOf(file);
  const Clock::time_point start = Clock::now();
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  char record[kRecordLength];
  long seen = 0;
  long live = 0;
  while (seen < count &&
         ::pread(fd, record, sizeof record, header + seen * static_cast<long>(kRecordLength)) ==
             static_cast<ssize_t>(sizeof record)) {
    ++seen;
    live += record[0] == ' ';
  }
  ::close(fd);
  const double t = secondsSince(start);
  expectRecords("pread", seen, count);
  return live >= 0 ? t : 0;
}

// Go top, then each record's two field values and a skip of 1.
double tableLayerScan(const bench::DriverUse& driver, const std::string& name, long count) {
  bench::openTable(driver, name);
  tbl::WorkArea* area = bench::areaOf(name);
  rt::Value code, description;
  long seen = 0;
  const Clock::time_point start = Clock::now();
  area->goTop();
  while (!area->eof()) {
    area->getValue(1, &code);
    area->getValue(2, &description);
    ++seen;
    area->skip(1);
  }
  const double t = secondsSince(start);
  bench::closeTable(name);
  expectRecords(driver.label, seen, count);
  return t;
}

// From the browse's first page to the bottom, every record after the first
// hidden.
double goBottomOverHidden(const bench::DriverUse& driver, const std::string& name) {
  bench::openTable(driver, name);
  cas::BrowseCursor cursor(bench::areaOf(name), kPageRows);
  const Clock::time_point start = Clock::now();
  cursor.goBottom();
  const double t = secondsSince(start);
  const bool onlyTheFirst = cursor.page().size() == 1 && cursor.page().front().recNo == 1;
  bench::closeTable(name);
  if (!onlyTheFirst) {
    std::fprintf(stderr, "%s: go bottom did not end on the one visible record\n", driver.label);
    std::exit(1);
  }
  return t;
}

struct Path {
  const char* name;
  std::function<double()> run;
  double best = 0;
};

void bestOf(std::vector<Path>& paths) {
  for (int round = 0; round < kRounds; ++round) {
    for (Path& p : paths) {
      const double t = p.run();
      p.best = round == 0 ? t : std::min(p.best, t);
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  bench::ScratchFolder folder(argc, argv, "scan");
  bench::startPlatform();
  const long count = argc > 2 ? std::atol(argv[2]) : 1000000;

  bench::writeTableByHand("SCAN", count);
  bench::writeTableByHand("HIDDEN", count, bench::Marks::AllButFirstDeleted);

  std::vector<Path> paths = {
      {"fread", [&] { return freadLoop("SCAN.DBF", count); }},
      {"pread", [&] { return preadLoop("SCAN.DBF", count); }},
      {"local", [&] { return tableLayerScan(bench::kLocal, "SCAN", count); }},
      {"engine", [&] { return tableLayerScan(bench::kEngine, "SCAN", count); }},
      {"local-bottom", [&] { return goBottomOverHidden(bench::kLocal, "HIDDEN"); }},
      {"engine-bottom", [&] { return goBottomOverHidden(bench::kEngine, "HIDDEN"); }},
  };
  bestOf(paths);

  const double fread = paths[0].best;
  std::printf("reads of %ld records (34 bytes each), best of %d\n\n", count, kRounds);
  std::printf("%-14s %10s %10s %12s\n", "path", "seconds", "us/record", "/ fread");
  for (const Path& p : paths) {
    std::printf("%-14s %10.4f %10.3f %12.2f\n", p.name, p.best, p.best * 1e6 / count,
                p.best / fread);
  }
  std::printf("\n%-14s %12s\n", "go bottom", "/ own scan");
  std::printf("%-14s %12.2f\n", "local", paths[4].best / paths[2].best);
  std::printf("%-14s %12.2f\n", "engine", paths[5].best / paths[3].best);
  std::printf("\n");
  for (const Path& p : paths) std::printf("figure %s %.6f\n", p.name, p.best);
  std::printf("figure records %ld\n", count);
  return 0;
}
