// Pack: a table of N records with one deleted (the middle one), packed
// through the table layer by the local driver (DBFCDX) and by the engine
// driver (ADSCDX). The table is written afresh for every pack; the figure
// covers __DBPACK alone and __DBPACK with the close that follows it (which
// syncs what the pack wrote). The record count after the pack is checked.
// Each figure is the best of 3 rounds, the drivers taking turns, and the
// engine's figures are also given as ratios to the local driver's.
//
// Usage: bench_pack [folder [records...]]   (default: 999 1000000)
#include <algorithm>
#include <string>
#include <vector>

#include "bench_support.h"

namespace {

using bench::Clock;
using bench::secondsSince;

struct PackFigures {
  double pack = 0;
  double packAndClose = 0;
};

PackFigures packWithOneDeleted(const bench::DriverUse& driver, long count) {
  bench::writeTableByHand("PACK", count);
  bench::openTable(driver, "PACK");
  tbl::inAlias("PACK", [count] { return tbl::DBGOTO({static_cast<double>(count / 2 + 1)}); });
  tbl::inAlias("PACK", [] { return tbl::DBDELETE({}); });
  PackFigures fig;
  const Clock::time_point start = Clock::now();
  tbl::inAlias("PACK", [] { return tbl::__DBPACK({}); });
  fig.pack = secondsSince(start);
  const double left = tbl::inAlias("PACK", [] { return tbl::RECCOUNT({}); }).asNumber();
  bench::closeTable("PACK");
  fig.packAndClose = secondsSince(start);
  if (left != count - 1) {
    std::fprintf(stderr, "%s pack left %.0f records of %ld\n", driver.label, left, count);
    std::exit(1);
  }
  return fig;
}

}  // namespace

int main(int argc, char** argv) {
  bench::ScratchFolder folder(argc, argv, "pack");
  bench::startPlatform();
  std::vector<long> sizes;
  for (int i = 2; i < argc; ++i) sizes.push_back(std::atol(argv[i]));
  if (sizes.empty()) sizes = {999, 1000000};

  constexpr int kRounds = 3;
  std::printf("pack with one record deleted (the middle one), best of %d\n\n", kRounds);
  std::printf("%-7s %9s %10s %17s %14s\n", "driver", "records", "pack s", "pack + close s",
              "records/s");
  std::vector<std::string> ratios;
  for (const long count : sizes) {
    PackFigures best[2];
    for (int round = 0; round < kRounds; ++round) {
      int i = 0;
      for (const bench::DriverUse& driver : {bench::kLocal, bench::kEngine}) {
        const PackFigures fig = packWithOneDeleted(driver, count);
        PackFigures& b = best[i++];
        b.pack = round == 0 ? fig.pack : std::min(b.pack, fig.pack);
        b.packAndClose = round == 0 ? fig.packAndClose : std::min(b.packAndClose, fig.packAndClose);
      }
    }
    int i = 0;
    for (const bench::DriverUse& driver : {bench::kLocal, bench::kEngine}) {
      const PackFigures& fig = best[i++];
      std::printf("%-7s %9ld %10.4f %17.4f %14.0f\n", driver.label, count, fig.pack,
                  fig.packAndClose, count / fig.packAndClose);
    }
    char line[128];
    std::snprintf(line, sizeof line, "%9ld %14.2f %17.2f", count, best[1].pack / best[0].pack,
                  best[1].packAndClose / best[0].packAndClose);
    ratios.push_back(line);
  }
  std::printf("\nengine / local\n%9s %14s %17s\n", "records", "pack", "pack + close");
  for (const std::string& line : ratios) std::printf("%s\n", line.c_str());
  std::remove("PACK.DBF");
  return 0;
}
