/*
 * Checks FaultEnv, which wraps the real Env and injects faults: a write budget and a file size cap
 * that cut writes short and fail them, failures with chosen codes for opens, creates, reads and
 * syncs of files whose names contain a given text in any case, a fixed local time, and the swap of
 * the process-wide current Env. The faults reach single-file work and whole-file read and append
 * alike, and clear() lifts them all.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "os/fault_env.h"
#include "support/temp_folder.h"

namespace {

using os::Access;
using os::Share;
using testsupport::TempFolder;

// With a budget of 10 bytes, the first write of 6 leaves 4, the second puts those 4 and fails, and
// a third puts nothing; the file ends as "123456abcdZ".
TEST(FaultEnv, WriteBudgetGivesShortWritesWithDiskFull) {
  TempFolder dir;
  os::FaultEnv env(os::Env::real());
  std::uint32_t err;
  auto file = env.createFile(dir / "t.dbf", &err);
  ASSERT_TRUE(file);
  env.setWriteBudget(10);
  std::size_t put = 0;
  EXPECT_TRUE(file->writeAt(0, "123456", 6, &put, &err));
  EXPECT_EQ(put, 6u);
  EXPECT_FALSE(file->writeAt(6, "abcdef", 6, &put, &err));
  EXPECT_EQ(put, 4u);
  EXPECT_EQ(err, 112u);
  EXPECT_FALSE(file->writeAt(10, "z", 1, &put, &err));  // budget spent
  EXPECT_EQ(put, 0u);
  EXPECT_EQ(err, 112u);
  // A negative budget lifts the limit.
  env.setWriteBudget(-1);
  EXPECT_TRUE(file->writeAt(10, "Z", 1, &put, &err));
  EXPECT_EQ(err, 0u);
  file.reset();
  EXPECT_EQ(dir.read("t.dbf"), "123456abcdZ");
}

// The cap counts only bytes past the file's end: with 8 bytes held and a cap of 10, the write of 4
// at offset 8 puts "cd" and fails.
TEST(FaultEnv, SizeCapStopsGrowthButLetsRewritesInPlaceThrough) {
  TempFolder dir;
  os::FaultEnv env(os::Env::real());
  std::uint32_t err;
  auto file = env.createFile(dir / "t.dbf", &err);
  ASSERT_TRUE(file);
  std::size_t put = 0;
  ASSERT_TRUE(file->writeAt(0, "12345678", 8, &put, &err));
  env.capFileSize(10);
  EXPECT_TRUE(file->writeAt(0, "ab", 2, &put, &err));  // inside what the file holds
  EXPECT_EQ(err, 0u);
  EXPECT_FALSE(file->writeAt(8, "cdef", 4, &put, &err));  // only two bytes of room
  EXPECT_EQ(put, 2u);
  EXPECT_EQ(err, 112u);
  // The largest value lifts the cap, so the file can grow past 10 again.
  env.capFileSize(UINT64_MAX);
  EXPECT_TRUE(file->writeAt(10, "g", 1, &put, &err));
  file.reset();
  EXPECT_EQ(dir.read("t.dbf"), "ab345678cdg");
}

TEST(FaultEnv, FailingOpensCreatesReadsAndSyncs) {
  TempFolder dir;
  dir.put("TESTE1.DBF", "abc");
  dir.put("other.dbf", "xyz");
  os::FaultEnv env(os::Env::real());
  std::uint32_t err;
  // The text "teste1" matches "TESTE1.DBF", so name matching ignores case and takes part of the
  // name.
  env.failOpens("teste1", 5);
  EXPECT_FALSE(env.openFile(dir / "TESTE1.DBF", Access::ReadWrite, Share::Shared, &err));
  EXPECT_EQ(err, 5u);
  EXPECT_TRUE(env.openFile(dir / "other.dbf", Access::ReadWrite, Share::Shared, &err));

  env.failCreates("NEW", 19);
  EXPECT_FALSE(env.createFile(dir / "new.dbf", &err));
  EXPECT_EQ(err, 19u);
  // A refused create must make no file on disk.
  EXPECT_FALSE(std::filesystem::exists(dir / "new.dbf"));

  env.clear();
  env.failReads("teste1", 30);
  env.failSyncs(29);
  auto file = env.openFile(dir / "TESTE1.DBF", Access::ReadWrite, Share::Shared, &err);
  ASSERT_TRUE(file);
  char buf[3];
  // Starts at 9 so the check below shows that a failed read sets the count to 0.
  std::size_t got = 9;
  EXPECT_FALSE(file->readAt(0, buf, 3, &got, &err));
  EXPECT_EQ(got, 0u);
  EXPECT_EQ(err, 30u);
  EXPECT_FALSE(file->sync(&err));
  EXPECT_EQ(err, 29u);
  auto other = env.openFile(dir / "other.dbf", Access::ReadWrite, Share::Shared, &err);
  ASSERT_TRUE(other);
  EXPECT_TRUE(other->readAt(0, buf, 3, &got, &err));
  EXPECT_EQ(std::string(buf, got), "xyz");

  env.clear();
  // The fault is looked up at each call, so after clear() the file opened while faults were set
  // syncs and reads again.
  EXPECT_TRUE(file->sync(&err));
  EXPECT_TRUE(file->readAt(0, buf, 3, &got, &err));
}

TEST(FaultEnv, FaultsReachTheWholeFileWork) {
  TempFolder dir;
  dir.put("error.log", "old");
  os::FaultEnv env(os::Env::real());
  std::string out = "untouched";
  std::uint32_t err = 0;
  struct Case {
    const char* what;
    // A pointer to the injecting member, so each case sets its own kind of fault the same way.
    void (os::FaultEnv::*inject)(const std::string&, std::uint32_t);
    std::uint32_t code;
    bool readFails, appendFails;
  };
  const Case cases[] = {
      {"open", &os::FaultEnv::failOpens, 5, true, true},
      {"create", &os::FaultEnv::failCreates, 19, false, true},
      {"read", &os::FaultEnv::failReads, 30, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    env.clear();
    (env.*c.inject)("ERROR.LOG", c.code);
    err = 0;
    // A read fails on an open or read fault but not on a create fault, and on failure leaves `out`
    // as it was.
    EXPECT_EQ(env.readWholeFile(dir / "error.log", UINT64_MAX, &out, &err), !c.readFails);
    EXPECT_EQ(err, c.readFails ? c.code : 0u);
    EXPECT_EQ(out, c.readFails ? "untouched" : dir.read("error.log"));
    out = "untouched";
    const std::string before = dir.read("error.log");
    err = 0;
    // An append fails on an open or create fault but not on a read fault, and on failure leaves
    // the file as it was.
    EXPECT_EQ(env.appendToFile(dir / "error.log", "+", &err), !c.appendFails);
    EXPECT_EQ(err, c.appendFails ? c.code : 0u);
    EXPECT_EQ(dir.read("error.log"), c.appendFails ? before : before + "+");
  }
  env.clear();
  // An append to a file that does not exist has to create it, so a create fault refuses it and no
  // file is made.
  env.failCreates("new.log", 5);
  EXPECT_FALSE(env.appendToFile(dir / "new.log", "x", &err));
  EXPECT_FALSE(std::filesystem::exists(dir / "new.log"));
}

TEST(FaultEnv, AppendOnAFullDiskPutsWhatFitsAndFails) {
  TempFolder dir;
  dir.put("error.log", "old");
  os::FaultEnv env(os::Env::real());
  env.setWriteBudget(4);
  std::uint32_t err = 0;
  // With 4 bytes of budget, only "+new" of "+new text" is added after "old".
  EXPECT_FALSE(env.appendToFile(dir / "error.log", "+new text", &err));
  EXPECT_EQ(err, 112u);
  EXPECT_EQ(dir.read("error.log"), "old+new");
  env.clear();
  // The file holds 7 bytes, so a cap of 8 leaves room for only the "a" of "abc".
  env.capFileSize(8);
  EXPECT_FALSE(env.appendToFile(dir / "error.log", "abc", &err));
  EXPECT_EQ(err, 112u);
  EXPECT_EQ(dir.read("error.log"), "old+newa");
}

TEST(FaultEnv, FixedClockAndCurrentEnvReplacement) {
  os::FaultEnv env(os::Env::real());
  env.setLocalTime({2021, 3, 4, 5, 6, 7});
  const os::Env::LocalTime t = env.localTime();
  EXPECT_EQ(t.year, 2021);
  EXPECT_EQ(t.month, 3);
  EXPECT_EQ(t.day, 4);
  EXPECT_EQ(t.second, 7);
  // After an all-zero time the test expects a current year rather than 0.
  env.setLocalTime({0, 0, 0, 0, 0, 0});
  EXPECT_GE(env.localTime().year, 2000);

  EXPECT_EQ(os::Env::current(), os::Env::real());
  // setCurrent returns the Env it replaces, and nullptr puts the real one back.
  EXPECT_EQ(os::Env::setCurrent(&env), os::Env::real());
  EXPECT_EQ(os::Env::current(), &env);
  EXPECT_EQ(os::Env::setCurrent(nullptr), &env);
  EXPECT_EQ(os::Env::current(), os::Env::real());
}

}  // namespace
