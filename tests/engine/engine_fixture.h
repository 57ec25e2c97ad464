// A test fixture for the engine's C interface: a fresh temporary folder as
// the current folder, the engine settings at their start values, and every
// table closed at the end.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "engine/ace.h"
#include "support/in_temp_folder.h"

// Puts an Env (an os::Env*) under the engine for the life of the object.
class EngineEnv {
 public:
  explicit EngineEnv(void* env) { ZernEngineUseEnv(env); }
  ~EngineEnv() { ZernEngineUseEnv(nullptr); }
  EngineEnv(const EngineEnv&) = delete;
  EngineEnv& operator=(const EngineEnv&) = delete;
};

class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    AdsSetDefault("");
    AdsSetSearchPath("");
    AdsShowDeleted(1);
    AdsSetDateFormat("MM/DD/YY");
    AdsSetEpoch(1900);
  }

  void TearDown() override {
    AdsApplicationExit();
  }

  // Creates a table (held exclusively) and returns its handle.
  ads_handle create(const std::string& name, const char* fields) {
    ads_handle h = 0;
    EXPECT_EQ(AdsCreateTable(0, name.c_str(), nullptr, ADS_CDX, 1, 1, 1, 33, fields, &h), ADS_OK)
        << name << " " << fields;
    return h;
  }

  uint32_t open(const std::string& name, uint32_t options, ads_handle* h) {
    return AdsOpenTable(0, name.c_str(), nullptr, ADS_CDX, 1, 1, 1, options, h);
  }

  ads_handle openOk(const std::string& name, uint32_t options = ADS_EXCLUSIVE) {
    ads_handle h = 0;
    EXPECT_EQ(open(name, options, &h), ADS_OK) << name;
    return h;
  }

  // The field's text, or "<engine number>" when the read fails.
  static std::string get(ads_handle h, const char* field) {
    char buffer[256];
    uint32_t length = sizeof buffer;
    uint32_t rc = AdsGetField(h, field, buffer, &length, ADS_NONE);
    if (rc != ADS_OK) return "<" + std::to_string(rc) + ">";
    return std::string(buffer, length);
  }

  static uint32_t set(ads_handle h, const char* field, const std::string& text) {
    return AdsSetString(h, field, text.data(), static_cast<uint32_t>(text.size()));
  }

  static uint32_t recNo(ads_handle h) {
    uint32_t n = 12345;
    EXPECT_EQ(AdsGetRecordNum(h, ADS_IGNOREFILTERS, &n), ADS_OK);
    return n;
  }

  static uint32_t count(ads_handle h) {
    uint32_t n = 12345;
    EXPECT_EQ(AdsGetRecordCount(h, ADS_RESPECTFILTERS, &n), ADS_OK);
    return n;
  }

  static bool bof(ads_handle h) {
    uint16_t f = 7;
    EXPECT_EQ(AdsAtBOF(h, &f), ADS_OK);
    return f != 0;
  }

  static bool eof(ads_handle h) {
    uint16_t f = 7;
    EXPECT_EQ(AdsAtEOF(h, &f), ADS_OK);
    return f != 0;
  }

  static std::vector<unsigned char> fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
  }

  // Runs fn in a child process and returns what it returned (an engine
  // number, say); 0xFFFFFFFF when the child died. The child leaves at once,
  // without closing what it inherited from the parent.
  static uint32_t inChild(const std::function<uint32_t()>& fn) {
    int fds[2];
    if (pipe(fds) != 0) return 0xFFFFFFFFu;
    pid_t pid = fork();
    if (pid == 0) {
      close(fds[0]);
      uint32_t result = fn();
      ssize_t put = write(fds[1], &result, sizeof result);
      _exit(put == sizeof result ? 0 : 1);
    }
    close(fds[1]);
    uint32_t result = 0xFFFFFFFFu;
    if (read(fds[0], &result, sizeof result) != sizeof result) result = 0xFFFFFFFFu;
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    return result;
  }

  // The current folder while the test runs.
  const std::string& dir() const { return here_.folder().path(); }

 private:
  testsupport::InTempFolder here_;
};
