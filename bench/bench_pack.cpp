// Pack: a table of N records with one deleted (the middle one), packed
// through the table layer by the local driver (DBFCDX) and by the engine
// driver (ADSCDX). The table is written afresh for every pack; the figure
// covers __DBPACK alone and __DBPACK with the close that follows it (which
// syncs what the pack wrote). The record count after the pack is checked.
//
// Usage: bench_pack [folder [records...]]   (default: 999 1000000)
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

  std::printf("pack with one record deleted (the middle one)\n\n");
  std::printf("%-7s %9s %10s %17s %14s\n", "driver", "records", "pack s", "pack + close s",
              "records/s");
  for (const long count : sizes) {
    for (const bench::DriverUse& driver : {bench::kLocal, bench::kEngine}) {
      const PackFigures fig = packWithOneDeleted(driver, count);
      std::printf("%-7s %9ld %10.4f %17.4f %14.0f\n", driver.label, count, fig.pack,
                  fig.packAndClose, count / fig.packAndClose);
    }
  }
  std::remove("PACK.DBF");
  return 0;
}
