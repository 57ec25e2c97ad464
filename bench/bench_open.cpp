// Open: DBUSEAREA and DBCLOSEAREA of a table of 1M records against one of
// 999, through the table layer to the local driver (DBFCDX) and to the
// engine driver (ADSCDX). Each figure is the mean of 1000 opens and closes,
// best of five runs.
//
// Goal: the open's cost independent of the table's size.
//
// Usage: bench_open [folder]
#include <algorithm>

#include "bench_support.h"

namespace {

using bench::Clock;
using bench::secondsSince;

double meanOpenClose(const bench::DriverUse& driver, const std::string& name, int rounds) {
  const Clock::time_point start = Clock::now();
  for (int i = 0; i < rounds; ++i) {
    bench::openTable(driver, name);
    bench::closeTable(name);
  }
  return secondsSince(start) / rounds;
}

}  // namespace

int main(int argc, char** argv) {
  bench::ScratchFolder folder(argc, argv, "open");
  bench::startPlatform();
  bench::writeTableByHand("SMALL", 999);
  bench::writeTableByHand("LARGE", 1000000);

  std::printf("open + close through the table layer (mean of 1000, best of 5)\n\n");
  std::printf("%-7s %16s %16s %12s\n", "driver", "999 records us", "1M records us", "1M / 999");
  for (const bench::DriverUse& driver : {bench::kLocal, bench::kEngine}) {
    double small = 1e9, large = 1e9;
    for (int run = 0; run < 5; ++run) {
      small = std::min(small, meanOpenClose(driver, "SMALL", 1000));
      large = std::min(large, meanOpenClose(driver, "LARGE", 1000));
    }
    std::printf("%-7s %16.1f %16.1f %12.2f\n", driver.label, small * 1e6, large * 1e6,
                large / small);
  }
  std::remove("SMALL.DBF");
  std::remove("LARGE.DBF");
  return 0;
}
