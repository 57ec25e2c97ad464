// Fixture of the engine driver tests that go through the table layer: a
// fresh temporary current folder, settings at their defaults, no drivers,
// the recording engine seam, and an error handler that keeps every raised
// record and answers from a queue (else default when allowed, else break).
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <deque>
#include <filesystem>
#include <string>
#include <vector>

#include "ads/ads_start.h"
#include "ads/engine_area.h"
#include "ads/engine_driver.h"
#include "ads/options.h"
#include "runtime/error.h"
#include "runtime/files.h"
#include "runtime/settings.h"
#include "support/in_temp_folder.h"
#include "table/driver.h"
#include "table/tables.h"
#include "test_engine_recorder.h"

namespace adstest {

class AdsFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    rt::clearRequests();
    tbl::resetDriversForTests();
    ads::resetEngineFamilyForTests();
    ads::resetOptionsForTests();
    rt::resetSettings();
    tbl::setNetErr(false);
    previousHandler_ = rt::installErrorHandler([this](rt::ErrorRecord& e) -> rt::Value {
      raised.push_back(e);
      if (!answers.empty()) {
        const rt::Answer a = answers.front();
        answers.pop_front();
        if (a == rt::Answer::Retry) return rt::Value(true);
        if (a == rt::Answer::Default) return rt::Value(false);
      } else if (e.canDefault()) {
        return rt::Value(false);
      }
      rt::requestBreak();
      return rt::Value(false);
    });
  }

  void TearDown() override {
    rt::clearRequests();
    for (std::uint16_t n : tbl::openAreaNumbers()) tbl::closeArea(n);
    tbl::resetDriversForTests();
    ads::resetEngineFamilyForTests();
    rt::installErrorHandler(previousHandler_);
  }

  // The family registered as at start: factories, at-init callback, run.
  void registerFamily() {
    ads::startADS();
    tbl::runAtInitCallbacks();
  }

  // MAIN's settings and engine options, in MAIN's order.
  static void runMainSettingsPhase() {
    rt::SET({rt::Value(rt::SET_DATEFORMAT), rt::Value(rt::century() ? "dd/mm/yyyy" : "dd/mm/yy")});
    rt::__SETCENTURY({rt::Value("on")});
    rt::SET({rt::Value(rt::SET_EPOCH), rt::Value(1960)});
    rt::SET({rt::Value(rt::SET_DELETED), rt::Value("on")});
    rt::SET({rt::Value(rt::SET_EXCLUSIVE), rt::Value("off")});
    rt::SET({rt::Value(rt::SET_AUTOPEN), rt::Value("off")});
    rt::SET({rt::Value(rt::SET_OPTIMIZE), rt::Value("on")});
    tbl::RDDREGISTER({rt::Value("ADS"), rt::Value(1)});
    ads::ADSSETFILETYPE({rt::Value(2)});
    ads::ADSLOCKING({rt::Value(true)});
    rt::SET({rt::Value(rt::SET_MBLOCKSIZE), rt::Value(33)});
    rt::SET({rt::Value(rt::SET_OPTIMIZE), rt::Value(true)});
    ads::ADSSETSERVERTYPE({rt::Value(1)});
  }

  static std::vector<rt::Value> teste2Structure() {
    return {rt::Value(rt::List{rt::Value("CODIGO"), rt::Value("C"), rt::Value(3), rt::Value(0)}),
            rt::Value(rt::List{rt::Value("DESCRICAO"), rt::Value("C"), rt::Value(30), rt::Value(0)})};
  }

  // DBCREATE(name, structure, driver).
  static bool create(const std::string& name, const std::string& driver) {
    return tbl::DBCREATE({rt::Value(name), rt::Value(rt::List(teste2Structure())), rt::Value(driver)})
        .asLogical();
  }

  // DBUSEAREA(.T., driver, file, alias, shared, readOnly).
  static bool use(const std::string& driver, const std::string& file, const std::string& alias,
                  bool shared = false, bool readOnly = false) {
    return tbl::DBUSEAREA({rt::Value(true), rt::Value(driver), rt::Value(file), rt::Value(alias),
                           rt::Value(shared), rt::Value(readOnly)})
        .asLogical();
  }

  // TRUENAME(".") + "\" + base: the open name of MAIN's engine pass.
  static std::string openName(const std::string& base) {
    return rt::TRUENAME({rt::Value(".")}).asText() + "\\" + base;
  }

  static ads::EngineArea* engineArea(const std::string& alias) {
    return dynamic_cast<ads::EngineArea*>(tbl::areaAt(tbl::areaOfAlias(alias)));
  }

  // MAIN's fill: append, CODIGO := STRZERO(N, 3), DESCRICAO := 10 x CODIGO.
  static void fill(const std::string& alias, int records) {
    for (int n = 1; n <= records; ++n) {
      tbl::inAlias(alias, [] { return tbl::DBAPPEND({}); });
      char digits[12];
      std::snprintf(digits, sizeof digits, "%03d", n);
      tbl::fieldStore(alias, "CODIGO", rt::Value(digits));
      std::string ten;
      const std::string code = tbl::fieldRead(alias, "CODIGO").asText();
      for (int i = 0; i < 10; ++i) ten += code;
      tbl::fieldStore(alias, "DESCRICAO", rt::Value(ten));
    }
  }

  EngineRecorder recorder;
  std::vector<rt::ErrorRecord> raised;
  std::deque<rt::Answer> answers;

 private:
  testsupport::InTempFolder here_;  // the current folder while the test runs
  rt::ErrorHandler previousHandler_;
};

}  // namespace adstest
