// Shared fixture of the local driver tests: a fresh temporary folder as the
// current folder, the local drivers registered as at start, a fault seam
// with a fixed clock, and an error handler that records every report and
// answers from a script.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "os/fault_env.h"
#include "runtime/error.h"
#include "support/default_or_quit.h"
#include "support/in_temp_folder.h"
#include "support/local_drivers.h"
#include "table/driver.h"
#include "table/tables.h"

namespace dbftest {

using Bytes = std::vector<std::uint8_t>;

inline Bytes readBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void writeBytes(const std::string& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline std::uint32_t u32At(const Bytes& b, std::size_t off) {
  return b[off] | (b[off + 1] << 8) | (b[off + 2] << 16) | (static_cast<std::uint32_t>(b[off + 3]) << 24);
}

// n bytes at off as text; cut short at the end of the bytes.
inline std::string textAt(const Bytes& b, std::size_t off, std::size_t n) {
  if (off >= b.size()) return "";
  n = std::min(n, b.size() - off);
  return std::string(b.begin() + static_cast<long>(off), b.begin() + static_cast<long>(off + n));
}

// Record n of the fill: a blank flag, N as three digits, then ten copies.
inline std::string filledRecord(int n) {
  char code[8];
  std::snprintf(code, sizeof code, "%03d", n);
  std::string rec = " ";
  for (int i = 0; i < 11; ++i) rec += code;
  return rec;
}

struct RecordedError {
  std::uint16_t genCode, subCode;
  std::string subsystem, description, operation, fileName;
  std::uint16_t osCode, flags, tries;
};

class DbfTest : public ::testing::Test {
 protected:
  // The date every header write of a test takes (2021-03-14).
  static constexpr os::Env::LocalTime kClock{2021, 3, 14, 10, 0, 0};

  void SetUp() override {
    fault_ = std::make_unique<os::FaultEnv>(os::Env::real());
    fault_->setLocalTime(kClock);
    os::Env::setCurrent(fault_.get());

    testsupport::setUpLocalPass();
    rt::installErrorHandler([this](rt::ErrorRecord& e) { return answer(e); });
  }

  void TearDown() override {
    testsupport::tearDownTables();
    os::Env::setCurrent(nullptr);
  }

  // Scripted answers: each report takes the next one; with none left the
  // handler lets the operation fail (default) when allowed, else ends the
  // run as the GUI kit's Quit does (the raiser sees break).
  rt::Value answer(rt::ErrorRecord& e) {
    errors.push_back({e.genCode, e.subCode, e.subsystem, e.description, e.operation, e.fileName,
                      e.osCode, e.flags, e.tries});
    if (!retries.empty()) {
      retries.pop_front();
      return rt::Value(true);
    }
    return testsupport::defaultOrQuit(e);
  }

  std::string path(const std::string& name) const { return here_.folder() / name; }

  static rt::Value structure() {
    return rt::Value(rt::List{rt::Value(rt::List{"CODIGO", "C", 3, 0}),
                              rt::Value(rt::List{"DESCRICAO", "C", 30, 0})});
  }

  static bool createTeste1() {
    return tbl::DBCREATE({"TESTE1.DBF", structure(), "DBFCDX"}).asLogical();
  }

  // DBUSEAREA as the program calls it: new area, default driver, "TESTE1",
  // default alias, exclusive unless shared, read-write unless readOnly.
  static bool useTeste1(bool shared = false, bool readOnly = false) {
    return tbl::DBUSEAREA({true, rt::Value(), "TESTE1", rt::Value(), shared, readOnly}).asLogical();
  }

  static tbl::WorkArea* teste1() { return tbl::areaAt(tbl::areaOfAlias("TESTE1")); }

  static bool onTeste1(rt::Value (*command)(const rt::Args&), rt::Args args = {}) {
    return tbl::inAlias("TESTE1", [&] { return command(args); }).asLogical();
  }

  // One step of the program's fill: append, then the three field operations.
  static void appendFilled(int n) {
    onTeste1(tbl::DBAPPEND);
    const std::string code = filledRecord(n).substr(1, 3);
    tbl::fieldStore("TESTE1", "CODIGO", code);
    std::string desc;
    for (int i = 0; i < 10; ++i) desc += tbl::fieldRead("TESTE1", "CODIGO").asText();
    tbl::fieldStore("TESTE1", "DESCRICAO", desc);
  }

  Bytes teste1Bytes() const { return readBytes(path("TESTE1.DBF")); }

  testsupport::InTempFolder here_;  // the current folder while the test runs
  std::unique_ptr<os::FaultEnv> fault_;
  std::vector<RecordedError> errors;
  std::deque<bool> retries;  // pending Retry answers
};

}  // namespace dbftest
