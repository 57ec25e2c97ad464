// The engine's fill alone, through its C interface as the engine driver
// makes it: per record AdsAppendRecord, AdsSetString of CODIGO, AdsGetField
// of CODIGO, AdsSetString of DESCRICAO ten times that text; then the close,
// which flushes the file once. Compare with bench_fill's table-layer
// figure for the local driver.
//
// Usage: bench_engine [records] [folder]   (default 1000000, a new folder under /tmp)
#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/ace.h"

namespace {

using Clock = std::chrono::steady_clock;

bool check(uint32_t rc, const char* what) {
  if (rc != ADS_OK) std::fprintf(stderr, "%s failed: %u\n", what, rc);
  return rc == ADS_OK;
}

}  // namespace

int main(int argc, char** argv) {
  const long n = argc > 1 ? std::atol(argv[1]) : 1000000;
  std::string folder;
  if (argc > 2) {
    folder = argv[2];
  } else {
    char pattern[] = "/tmp/bench_engine_XXXXXX";
    if (!mkdtemp(pattern)) return 1;
    folder = pattern;
  }
  std::filesystem::current_path(folder);

  const Clock::time_point start = Clock::now();
  ads_handle h = 0;
  if (!check(AdsCreateTable(0, "FILL.DBF", nullptr, ADS_CDX, 1, 1, 1, 33,
                            "CODIGO,C,3,0;DESCRICAO,C,30,0;", &h),
             "create"))
    return 1;
  char code[8];  // three digits; the room beyond keeps any long in bounds
  char buffer[31];
  std::string desc;
  for (long i = 1; i <= n; ++i) {
    std::snprintf(code, sizeof code, "%03ld", i % 1000);
    if (!check(AdsAppendRecord(h), "append") ||
        !check(AdsSetString(h, ADS_FIELD(1), code, 3), "store"))
      return 1;
    uint32_t length = sizeof buffer;
    if (!check(AdsGetField(h, ADS_FIELD(1), buffer, &length, ADS_NONE), "read")) return 1;
    desc.clear();
    for (int k = 0; k < 10; ++k) desc.append(buffer, length);
    if (!check(AdsSetString(h, ADS_FIELD(2), desc.data(), static_cast<uint32_t>(desc.size())),
               "store"))
      return 1;
  }
  if (!check(AdsCloseTable(h), "close")) return 1;
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();

  std::printf("engine fill: %ld records in %.3f s, %.0f records/s\n", n, seconds, n / seconds);
  std::printf("file: %s/FILL.DBF, %ju bytes\n", folder.c_str(),
              static_cast<std::uintmax_t>(std::filesystem::file_size("FILL.DBF")));
  if (argc <= 2) std::filesystem::remove_all(folder);
  AdsApplicationExit();
  return 0;
}
