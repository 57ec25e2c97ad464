// What the benchmark programs share: a scratch folder, the platform started
// as MAIN starts it (both driver families, MAIN's settings), the test
// table's structure and MAIN's per-record fill, timing and memory figures.
//
// Every program works in a new folder under /tmp (or the one given on its
// command line, which is then kept) and stops at the first error raised,
// so a figure never comes from a run that failed part-way.
#pragma once

#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ads/ads_start.h"
#include "dbf/dbf_start.h"
#include "runtime/error.h"
#include "runtime/settings.h"
#include "runtime/text.h"
#include "table/driver.h"
#include "table/tables.h"

namespace bench {

using Clock = std::chrono::steady_clock;

inline double secondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// The folder a program works in: argv[1] when given (kept), else a new one
// under /tmp that the destructor removes. Either becomes the current folder.
class ScratchFolder {
 public:
  ScratchFolder(int argc, char** argv, const char* tag) {
    if (argc > 1) {
      path_ = argv[1];
      std::filesystem::create_directories(path_);
    } else {
      std::string pattern = std::string("/tmp/bench-") + tag + "-XXXXXX";
      if (!mkdtemp(pattern.data())) {
        std::perror("mkdtemp");
        std::exit(1);
      }
      path_ = pattern;
      owned_ = true;
    }
    std::filesystem::current_path(path_);
  }
  ~ScratchFolder() {
    if (!owned_) return;
    std::error_code ignored;
    std::filesystem::current_path("/", ignored);
    std::filesystem::remove_all(path_, ignored);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
  bool owned_ = false;
};

// Any raised error ends the program: a benchmark has no failure to settle.
inline rt::Value stopAtError(rt::ErrorRecord& e) {
  std::fprintf(stderr, "error %u/%u %s: %s (%s)\n", unsigned{e.genCode}, unsigned{e.subCode},
               e.subsystem.c_str(), e.description.c_str(), e.operation.c_str());
  std::exit(2);
}

// Both driver families registered and MAIN's settings in force: deleted
// records hidden, no automatic index opening, the engine serving local
// files of the CDX kind with its own locking.
inline void startPlatform() {
  rt::resetSettings();
  rt::installErrorHandler(stopAtError);
  ads::startADS();
  dbf::startDBFFPT();
  dbf::startDBF();
  dbf::startDBFNTX();
  dbf::startDBFCDX();
  tbl::runAtInitCallbacks();
  rt::changeSetting(rt::SET_DELETED, true);
  rt::changeSetting(rt::SET_EXCLUSIVE, false);
  rt::changeSetting(rt::SET_AUTOPEN, false);
  rt::changeSetting(rt::SET_MBLOCKSIZE, 33.0);
  rt::changeSetting(rt::SET_OPTIMIZE, true);
  ads::ADSSETFILETYPE({2});
  ads::ADSLOCKING({true});
  ads::ADSSETSERVERTYPE({1});
}

// The two drivers MAIN fills its tables through.
struct DriverUse {
  const char* label;
  const char* name;
};
constexpr DriverUse kLocal{"local", "DBFCDX"};
constexpr DriverUse kEngine{"engine", "ADSCDX"};

// MAIN's structure: CODIGO C 3, DESCRICAO C 30.
inline rt::Value testStructure() {
  return rt::Value(rt::List{rt::Value(rt::List{"CODIGO", "C", 3, 0}),
                            rt::Value(rt::List{"DESCRICAO", "C", 30, 0})});
}

inline void createTable(const DriverUse& driver, const std::string& name) {
  std::filesystem::remove(name + ".DBF");
  tbl::DBCREATE({name + ".DBF", testStructure(), driver.name});
}

// Opens `name` for exclusive use in a new area under the alias `name`.
inline void openTable(const DriverUse& driver, const std::string& name) {
  tbl::DBUSEAREA({true, driver.name, name, name, false, false});
}

inline void closeTable(const std::string& alias) {
  tbl::inAlias(alias, [] { return tbl::DBCLOSEAREA({}); });
}

inline tbl::WorkArea* areaOf(const std::string& alias) {
  return tbl::areaAt(tbl::areaOfAlias(alias));
}

// MAIN's loop body for record i: append in the alias's area, CODIGO :=
// STRZERO(i, 3, 0) (i taken modulo 1000, so that it fits), DESCRICAO :=
// REPLICATE(CODIGO as read back, 10).
inline void fillRecords(const std::string& alias, long count) {
  for (long i = 1; i <= count; ++i) {
    tbl::inAlias(alias, [] { return tbl::DBAPPEND({}); });
    tbl::fieldStore(alias, "CODIGO", rt::STRZERO({static_cast<double>(i % 1000), 3, 0}));
    tbl::fieldStore(alias, "DESCRICAO", rt::REPLICATE({tbl::fieldRead(alias, "CODIGO"), 10}));
  }
}

// Creates `name` through the driver and fills it with `count` records.
inline void makeFilledTable(const DriverUse& driver, const std::string& name, long count) {
  createTable(driver, name);
  openTable(driver, name);
  fillRecords(name, count);
  closeTable(name);
}

// Which records a hand-written table has marked deleted.
enum class Marks { NoneDeleted, AllButFirstDeleted };

// Writes a table of `count` records as MAIN fills them, quickly: created by
// the local driver, the records appended by hand in large writes, the
// count set in the header (bytes 4-7), the end-of-file mark after them.
inline void writeTableByHand(const std::string& name, long count,
                             Marks marks = Marks::NoneDeleted) {
  createTable(kLocal, name);
  std::FILE* f = std::fopen((name + ".DBF").c_str(), "r+b");
  unsigned char header[32];
  if (!f || std::fread(header, 1, 32, f) != 32) std::exit(1);
  const long headerLength = header[8] | (header[9] << 8);
  std::fseek(f, headerLength, SEEK_SET);
  std::vector<char> chunk;
  constexpr std::size_t kChunk = 34 * 32768;
  chunk.reserve(kChunk);
  for (long i = 1; i <= count; ++i) {
    char rec[35];
    std::snprintf(rec, sizeof rec, "%c%03ld",
                  marks == Marks::AllButFirstDeleted && i > 1 ? '*' : ' ', i % 1000);
    for (int k = 1; k < 11; ++k) std::memcpy(rec + 1 + 3 * k, rec + 1, 3);
    chunk.insert(chunk.end(), rec, rec + 34);
    if (chunk.size() >= kChunk || i == count) {
      if (std::fwrite(chunk.data(), 1, chunk.size(), f) != chunk.size()) std::exit(1);
      chunk.clear();
    }
  }
  std::fputc(0x1A, f);
  for (int b = 0; b < 4; ++b) header[4 + b] = static_cast<unsigned char>(count >> (8 * b));
  std::fseek(f, 0, SEEK_SET);
  std::fwrite(header, 1, 32, f);
  std::fclose(f);
}

// A "VmRSS:"-style line of /proc/self/status, in KiB (0 when absent).
inline long procStatusKiB(const char* key) {
  std::ifstream status("/proc/self/status");
  std::string word;
  while (status >> word) {
    if (word == key) {
      long kib = 0;
      status >> kib;
      return kib;
    }
  }
  return 0;
}

}  // namespace bench
