// Fill: N records appended as MAIN appends them, through the table layer to
// the local driver (DBFCDX) and to the engine driver (ADSCDX), against a
// plain loop that writes the same 34-byte records with one write each.
// Every path starts from no file and ends with the file closed and synced
// to disk once. Each figure is the best of three rounds, the paths taking
// turns so that none gains from page-cache or write-back state another left.
//
// Goals: local within 1.2x of the plain loop at 1M records; engine within
// 1.5x of local.
//
// Usage: bench_fill [folder [records...]]   (default: 999 100000 1000000)
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "bench_support.h"

namespace {

using bench::Clock;
using bench::secondsSince;

double fillThroughTableLayer(const bench::DriverUse& driver, long n) {
  const Clock::time_point start = Clock::now();
  bench::makeFilledTable(driver, "FILL", n);
  return secondsSince(start);
}

// How the plain loop makes a record's 33 bytes of fields.
enum class Making {
  ByHand,        // snprintf of the code, copied eleven times
  ByMainsCalls,  // STRZERO and REPLICATE, as MAIN makes the values
};

void makeFields(Making making, long i, char* out) {
  if (making == Making::ByHand) {
    char code[8];
    std::snprintf(code, sizeof code, "%03ld", i % 1000);
    for (int k = 0; k < 11; ++k) std::memcpy(out + 3 * k, code, 3);
    return;
  }
  const rt::Value code = rt::STRZERO({static_cast<double>(i % 1000), 3, 0});
  const rt::Value desc = rt::REPLICATE({code, 10});
  std::memcpy(out, code.asText().data(), 3);
  std::memcpy(out + 3, desc.asText().data(), 30);
}

// The same bytes written by hand: header and descriptors in one write, then
// one write per record, one sync at the end.
double fillPlainLoop(Making making, long n) {
  const Clock::time_point start = Clock::now();
  const int fd = ::open("PLAIN.DBF", O_RDWR | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) return -1;
  std::vector<char> header(98, 0);
  header[0] = 0x03;
  if (::pwrite(fd, header.data(), header.size(), 0) != 98) return -1;
  char rec[34];
  for (long i = 1; i <= n; ++i) {
    rec[0] = ' ';
    makeFields(making, i, rec + 1);
    if (::pwrite(fd, rec, sizeof rec, 98 + (i - 1) * 34) != 34) return -1;
  }
  ::fsync(fd);
  ::close(fd);
  return secondsSince(start);
}

}  // namespace

int main(int argc, char** argv) {
  bench::ScratchFolder folder(argc, argv, "fill");
  bench::startPlatform();
  std::vector<long> sizes;
  for (int i = 2; i < argc; ++i) sizes.push_back(std::atol(argv[i]));
  if (sizes.empty()) sizes = {999, 100000, 1000000};

  std::printf("fill through the table layer against a plain write loop (best of 3)\n\n");
  std::printf("plain: by hand; plain+calls: values made by STRZERO and REPLICATE as MAIN\n"
              "makes them, so local/plain+calls is the share of the table layer and driver\n\n");
  std::printf("%9s %9s %12s %9s %9s %10s %11s %17s %13s\n", "records", "plain s",
              "plain+calls s", "local s", "engine s", "local r/s", "local/plain",
              "local/plain+calls", "engine/local");
  for (long n : sizes) {
    double plain = 1e9, calls = 1e9, local = 1e9, engine = 1e9;
    for (int round = 0; round < 3; ++round) {
      plain = std::min(plain, fillPlainLoop(Making::ByHand, n));
      calls = std::min(calls, fillPlainLoop(Making::ByMainsCalls, n));
      local = std::min(local, fillThroughTableLayer(bench::kLocal, n));
      engine = std::min(engine, fillThroughTableLayer(bench::kEngine, n));
    }
    std::printf("%9ld %9.4f %12.4f %9.4f %9.4f %10.0f %11.2f %17.2f %13.2f\n", n, plain, calls,
                local, engine, n / local, local / plain, local / calls, engine / local);
  }
  std::remove("PLAIN.DBF");
  std::remove("FILL.DBF");
  return 0;
}
