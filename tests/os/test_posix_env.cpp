/*
 * Exercises the real os::Env on POSIX. It covers Windows-style share modes between opens in one
 * process and across forked processes, and lookup that ignores case but reports the spelling on
 * disk. It also covers create, open-or-create, remove, whole-file read and append, positional I/O,
 * byte-range locks, and a few system queries. Failures are checked as Windows error codes written
 * through an err out-parameter. openIt, inChild and HoldingChild supply the second opener: another
 * open in this process, a short-lived child, or a child that keeps its file open until told to let
 * go.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "os/env.h"
#include "support/temp_folder.h"

namespace {

using os::Access;
using os::Env;
using os::Share;
using testsupport::TempFolder;

// err is seeded with 999 so a check can tell whether openFile actually wrote a code.
std::unique_ptr<os::File> openIt(const std::string& name, Share share, std::uint32_t* err,
                                 Access access = Access::ReadWrite) {
  *err = 999;
  return Env::real()->openFile(name, access, share, err);
}

// Runs body in a child process; its result is the child's exit code.
int inChild(const std::function<int()>& body) {
  // The child leaves through _exit with body's value, skipping the parent's exit handlers and
  // gtest teardown; only the low 8 bits survive, so body returns small codes such as 32.
  const pid_t pid = ::fork();
  if (pid == 0) ::_exit(body());
  int status = 0;
  ::waitpid(pid, &status, 0);
  // A child ended by a signal yields -1, which never equals an expected code.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A child process that opens a file and holds it until released.
class HoldingChild {
 public:
  // Two pipes are used: ready carries the child's report of its open, and release is never
  // written, so its closing is the signal for the child to end.
  HoldingChild(const std::string& name, Share share) {
    int ready[2], release[2];
    EXPECT_EQ(::pipe(ready), 0);
    EXPECT_EQ(::pipe(release), 0);
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(ready[0]);
      ::close(release[1]);
      std::uint32_t err = 0;
      auto file = Env::real()->openFile(name, Access::ReadWrite, share, &err);
      // The mark is sent only after the open attempt, so the constructor's blocking read returns
      // once the child's hold is in place or has failed.
      const char mark = file ? 'Y' : 'N';
      (void)!::write(ready[1], &mark, 1);
      char c;
      (void)!::read(release[0], &c, 1);  // returns when the parent releases or ends
      ::_exit(0);
    }
    ::close(ready[1]);
    ::close(release[0]);
    release_ = release[1];
    char mark = 0;
    // A short read (child died) counts as not holding, so the ASSERTs on holding() catch it
    // instead of testing against a free file.
    holding_ = ::read(ready[0], &mark, 1) == 1 && mark == 'Y';
    ::close(ready[0]);
  }
  ~HoldingChild() { releaseNow(); }
  bool holding() const { return holding_; }
  // Closing the write end gives the child end-of-file; waitpid then waits until the child and its
  // open file are gone. Zeroing pid_ keeps the destructor from repeating this, and a failed fork
  // (-1) is skipped too.
  void releaseNow() {
    if (pid_ <= 0) return;
    ::close(release_);
    ::waitpid(pid_, nullptr, 0);
    pid_ = 0;
  }

 private:
  pid_t pid_ = 0;
  int release_ = -1;
  bool holding_ = false;
};

// The second open gets in only when both opens are Shared; every other pairing is refused with 32
// and no file.
TEST(PosixEnvSharing, OpensInThisProcessConflictAsOnWindows) {
  TempFolder dir;
  dir.put("t.dbf", "x");
  const std::string name = dir / "t.dbf";
  struct Case {
    Share first, second;
    std::uint32_t secondErr;
  };
  const Case cases[] = {
      {Share::Exclusive, Share::Exclusive, 32},
      {Share::Exclusive, Share::Shared, 32},
      {Share::Shared, Share::Exclusive, 32},
      {Share::Shared, Share::Shared, 0},
  };
  for (const Case& c : cases) {
    // The trace encodes the pair as first*10 + second, so each case is labelled by one number.
    SCOPED_TRACE(static_cast<int>(c.first) * 10 + static_cast<int>(c.second));
    std::uint32_t err;
    auto first = openIt(name, c.first, &err);
    ASSERT_TRUE(first);
    EXPECT_EQ(err, 0u);
    auto second = openIt(name, c.second, &err);
    EXPECT_EQ(second != nullptr, c.secondErr == 0);
    EXPECT_EQ(err, c.secondErr);
    second.reset();
    first.reset();
    // Once both are closed the file is free again.
    EXPECT_TRUE(openIt(name, Share::Exclusive, &err));
  }
}

// The share mode excludes others even when the exclusive opener only reads.
TEST(PosixEnvSharing, ReadOnlyExclusiveOpenStillExcludes) {
  TempFolder dir;
  dir.put("t.dbf", "x");
  std::uint32_t err;
  auto first = openIt(dir / "t.dbf", Share::Exclusive, &err, Access::ReadOnly);
  ASSERT_TRUE(first);
  EXPECT_FALSE(openIt(dir / "t.dbf", Share::Shared, &err, Access::ReadOnly));
  EXPECT_EQ(err, 32u);
}

// The child starts as a copy of this process, yet it is still refused while held is open, and it
// succeeds once held is closed.
TEST(PosixEnvSharing, ExclusiveOpenExcludesAnotherProcess) {
  TempFolder dir;
  dir.put("t.dbf", "x");
  const std::string name = dir / "t.dbf";
  std::uint32_t err;
  auto held = openIt(name, Share::Exclusive, &err);
  ASSERT_TRUE(held);
  const auto childOpen = [&](Share share) {
    return inChild([&] {
      std::uint32_t e = 0;
      auto f = Env::real()->openFile(name, Access::ReadWrite, share, &e);
      // The child's exit code is the error code, or 0 on success.
      return f ? 0 : static_cast<int>(e);
    });
  };
  EXPECT_EQ(childOpen(Share::Exclusive), 32);
  EXPECT_EQ(childOpen(Share::Shared), 32);
  held.reset();
  EXPECT_EQ(childOpen(Share::Exclusive), 0);
}

// Same rules as in one process, but the holder is a separate process that stays alive until
// released.
TEST(PosixEnvSharing, FileHeldByAnotherProcessIsRefused) {
  TempFolder dir;
  dir.put("t.dbf", "x");
  const std::string name = dir / "t.dbf";
  {
    HoldingChild child(name, Share::Exclusive);
    ASSERT_TRUE(child.holding());
    std::uint32_t err;
    EXPECT_FALSE(openIt(name, Share::Shared, &err));
    EXPECT_EQ(err, 32u);
    EXPECT_FALSE(openIt(name, Share::Exclusive, &err));
    EXPECT_EQ(err, 32u);
    // After releaseNow the child has exited, so its hold is surely gone before the exclusive open
    // is tried.
    child.releaseNow();
    EXPECT_TRUE(openIt(name, Share::Exclusive, &err));
  }
  {
    HoldingChild child(name, Share::Shared);
    ASSERT_TRUE(child.holding());
    std::uint32_t err;
    // The returned file is a temporary and closes at once, so it does not disturb the exclusive
    // attempt that follows.
    EXPECT_TRUE(openIt(name, Share::Shared, &err));
    EXPECT_FALSE(openIt(name, Share::Exclusive, &err));
    EXPECT_EQ(err, 32u);
  }
}

// createFile must refuse a file that anyone holds before truncating it; the contents read back
// unchanged prove no bytes were cut.
TEST(PosixEnvCreate, DoesNotTruncateAFileHeldByAnother) {
  TempFolder dir;
  dir.put("t.dbf", "precious");
  const std::string name = dir / "t.dbf";
  std::uint32_t err;
  {
    auto held = openIt(name, Share::Shared, &err);
    ASSERT_TRUE(held);
    EXPECT_FALSE(Env::real()->createFile(name, &err));
    EXPECT_EQ(err, 32u);
    EXPECT_EQ(dir.read("t.dbf"), "precious");
  }
  {
    HoldingChild child(name, Share::Shared);
    ASSERT_TRUE(child.holding());
    EXPECT_FALSE(Env::real()->createFile(name, &err));
    EXPECT_EQ(err, 32u);
    EXPECT_EQ(dir.read("t.dbf"), "precious");
  }
}

// Both the folder and the file match an existing entry of another case. path() reports the disk's
// spelling, and the contents are cut to zero.
TEST(PosixEnvCreate, ReplacesTheFileWhateverTheCaseAndHoldsItExclusively) {
  TempFolder dir;
  dir.put("Data/teste1.DBF", "old contents");
  std::uint32_t err = 999;
  auto file = Env::real()->createFile(dir / "DATA\\TESTE1.dbf", &err);
  ASSERT_TRUE(file);
  EXPECT_EQ(err, 0u);
  EXPECT_EQ(file->path(), dir / "Data/teste1.DBF");
  // size starts at 1 so the zero must come from the call.
  std::uint64_t size = 1;
  ASSERT_TRUE(file->size(&size, &err));
  EXPECT_EQ(size, 0u);
  // The created file is held exclusively, so even a shared open is refused.
  EXPECT_FALSE(openIt(dir / "data/teste1.dbf", Share::Shared, &err));
  EXPECT_EQ(err, 32u);
  file.reset();
  int entries = 0;
  // Exactly one entry remains, so no second file with the asked spelling was made beside the old
  // one.
  for (const auto& e : std::filesystem::directory_iterator(dir / "Data")) entries += !!e.exists();
  EXPECT_EQ(entries, 1);
}

// A new file takes the given name's spelling inside the existing folder's spelling; a folder that
// does not exist gives 3.
TEST(PosixEnvCreate, NewFileKeepsTheGivenNameInAnExistingFolderOfAnyCase) {
  TempFolder dir;
  dir.put("Sub/other", "");
  std::uint32_t err;
  auto file = Env::real()->createFile(dir / "SUB\\New.Dbf", &err);
  ASSERT_TRUE(file);
  EXPECT_EQ(file->path(), dir / "Sub/New.Dbf");
  EXPECT_FALSE(Env::real()->createFile(dir / "missing\\x.dbf", &err));
  EXPECT_EQ(err, 3u);
}

// openOrCreateFile keeps the bytes of an existing file (4 for "kept") and opens it shared; a
// missing file is created in the matched folder.
TEST(PosixEnvOpenOrCreate, KeepsWhatTheFileHoldsAndSharesIt) {
  TempFolder dir;
  dir.put("Sub/Log.txt", "kept");
  std::uint32_t err = 999;
  auto file = Env::real()->openOrCreateFile(dir / "SUB\\LOG.TXT", &err);
  ASSERT_TRUE(file);
  EXPECT_EQ(err, 0u);
  EXPECT_EQ(file->path(), dir / "Sub/Log.txt");
  std::uint64_t size = 0;
  ASSERT_TRUE(file->size(&size, &err));
  EXPECT_EQ(size, 4u);
  // A shared open: another shared one is let in, an exclusive one is not.
  EXPECT_TRUE(openIt(dir / "Sub/Log.txt", Share::Shared, &err));
  EXPECT_FALSE(openIt(dir / "Sub/Log.txt", Share::Exclusive, &err));
  EXPECT_EQ(err, 32u);
  file.reset();

  auto fresh = Env::real()->openOrCreateFile(dir / "sub/New.txt", &err);
  ASSERT_TRUE(fresh);
  EXPECT_EQ(fresh->path(), dir / "Sub/New.txt");
  EXPECT_FALSE(Env::real()->openOrCreateFile(dir / "missing/x.txt", &err));
  EXPECT_EQ(err, 3u);
}

// An exclusive holder makes openOrCreateFile fail with 32 without touching the contents.
TEST(PosixEnvOpenOrCreate, RefusesAFileHeldExclusivelyAndLeavesItWhole) {
  TempFolder dir;
  dir.put("t.dbf", "precious");
  std::uint32_t err;
  auto held = openIt(dir / "t.dbf", Share::Exclusive, &err);
  ASSERT_TRUE(held);
  EXPECT_FALSE(Env::real()->openOrCreateFile(dir / "T.DBF", &err));
  EXPECT_EQ(err, 32u);
  EXPECT_EQ(dir.read("t.dbf"), "precious");
}

TEST(PosixEnvWholeFile, ReadsAllOfAFileOfAnySizeWhateverTheCase) {
  TempFolder dir;
  std::string large(200000, 'x');
  // A letter every 997 bytes makes a misplaced or repeated chunk show up as a mismatch; UINT64_MAX
  // sets no practical limit.
  for (std::size_t i = 0; i < large.size(); i += 997) large[i] = static_cast<char>('a' + i % 26);
  dir.put("Large.BIN", large);
  dir.put("empty", "");
  std::string out;
  std::uint32_t err = 999;
  ASSERT_TRUE(Env::real()->readWholeFile(dir / "large.bin", UINT64_MAX, &out, &err));
  EXPECT_EQ(err, 0u);
  EXPECT_EQ(out, large);
  ASSERT_TRUE(Env::real()->readWholeFile(dir / "EMPTY", UINT64_MAX, &out, &err));
  EXPECT_EQ(out, "");
}

// A missing file gives 2 and a missing folder gives 3; out keeps its old text on failure.
TEST(PosixEnvWholeFile, MissingFileOrFolderIsReportedAndLeavesTheTextAlone) {
  TempFolder dir;
  struct Case {
    const char* name;
    std::uint32_t code;
  };
  const Case cases[] = {{"none.txt", 2}, {"nofolder/none.txt", 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string out = "before";
    std::uint32_t err = 0;
    EXPECT_FALSE(Env::real()->readWholeFile(dir / c.name, UINT64_MAX, &out, &err));
    EXPECT_EQ(err, c.code);
    EXPECT_EQ(out, "before");
  }
}

// The limit is inclusive: 100 bytes pass a limit of 100 and are refused at 99.
TEST(PosixEnvWholeFile, AFileLargerThanTheLimitIsNotRead) {
  TempFolder dir;
  const std::string hundred(100, 'x');
  dir.put("answers.txt", hundred);
  dir.put("sparse.txt", "");
  std::string out;
  std::uint32_t err = 999;
  ASSERT_TRUE(Env::real()->readWholeFile(dir / "answers.txt", 100, &out, &err));
  EXPECT_EQ(out, hundred);
  out = "before";
  EXPECT_FALSE(Env::real()->readWholeFile(dir / "answers.txt", 99, &out, &err));
  EXPECT_EQ(err, os::ERR_FILE_TOO_LARGE);
  EXPECT_EQ(out, "before");
  // Three gigabytes that take no room: refused by their size, not read.
  const std::uint64_t huge = 3ull << 30;
  std::filesystem::resize_file(dir / "sparse.txt", huge);
  EXPECT_FALSE(Env::real()->readWholeFile(dir / "sparse.txt", 1 << 20, &out, &err));
  EXPECT_EQ(err, os::ERR_FILE_TOO_LARGE);
  EXPECT_EQ(out, "before");
}

TEST(PosixEnvWholeFile, AppendsAfterTheEndAndCreatesAMissingFile) {
  TempFolder dir;
  dir.put("ERROR.LOG", "report\r\n\x1A");
  std::uint32_t err = 999;
  // The existing ERROR.LOG is found whatever the case. Text goes after its last byte, the 0x1A
  // included, and no lowercase twin is created.
  ASSERT_TRUE(Env::real()->appendToFile(dir / "error.log", "first", &err));
  EXPECT_EQ(err, 0u);
  ASSERT_TRUE(Env::real()->appendToFile(dir / "Error.Log", "+second", &err));
  EXPECT_EQ(dir.read("ERROR.LOG"), "report\r\n\x1A" "first+second");
  EXPECT_FALSE(std::filesystem::exists(dir / "error.log"));

  ASSERT_TRUE(Env::real()->appendToFile(dir / "new.log", "made", &err));
  EXPECT_EQ(dir.read("new.log"), "made");
  // Appending never creates folders; a missing one gives 3.
  EXPECT_FALSE(Env::real()->appendToFile(dir / "nofolder/new.log", "lost", &err));
  EXPECT_EQ(err, 3u);
  EXPECT_FALSE(std::filesystem::exists(dir / "nofolder"));
}

// findFile returns the disk's spelling for any case asked, and "" for a missing name or for a
// folder.
TEST(PosixEnvLookup, MatchesEveryComponentWithoutRegardToCase) {
  TempFolder dir;
  dir.put("Sub/Teste1.dbf", "1");
  std::filesystem::create_directories(dir / "Sub/folder.dbf");
  Env* env = Env::real();
  EXPECT_EQ(env->findFile(dir / "SUB\\TESTE1.DBF"), dir / "Sub/Teste1.dbf");
  EXPECT_EQ(env->findFile(dir / "sub/teste1.dbf"), dir / "Sub/Teste1.dbf");
  EXPECT_EQ(env->findFile(dir / "Sub/missing.dbf"), "");
  EXPECT_EQ(env->findFile(dir / "Sub/folder.dbf"), "");  // a folder is not a file
  EXPECT_TRUE(env->fileExists(dir / "SUB/Teste1.DBF"));
  EXPECT_FALSE(env->fileExists(dir / "nosuch/Teste1.DBF"));
}

// Of several spellings that differ only in case, the lowest in byte order
// (capitals first) is the file for every spelling asked, the exact ones
// included, whatever order the files were made in (and so listed in).
TEST(PosixEnvLookup, SpellingsThatDifferOnlyInCaseAllMeanTheLowest) {
  // The two orders are reversed so the folder listing differs between runs.
  const std::vector<std::vector<std::string>> creationOrders = {
      {"exact.txt", "EXACT.txt", "Exact.TXT"}, {"Exact.TXT", "EXACT.txt", "exact.txt"}};
  for (const auto& order : creationOrders) {
    SCOPED_TRACE(order.front());
    TempFolder dir;
    for (const std::string& name : order) dir.put("Sub/deep/" + name, name);
    for (const char* asked : {"Sub/deep/exact.txt", "Sub/deep/EXACT.txt", "Sub/deep/Exact.TXT",
                              "SUB/DEEP/eXaCt.txt"}) {
      // The expected name is EXACT.txt, because after the shared 'E' in both 'EXACT.txt' and
      // 'Exact.TXT' comes 'X' (0x58) against 'x' (0x78), and 'e' (0x65) sorts after 'E' (0x45).
      EXPECT_EQ(Env::real()->findFile(dir / asked), dir / "Sub/deep/EXACT.txt") << asked;
    }
  }
}

TEST(PosixEnvLookup, OpenReportsMissingFileAndMissingFolder) {
  TempFolder dir;
  std::uint32_t err;
  EXPECT_FALSE(openIt(dir / "none.dbf", Share::Shared, &err));
  EXPECT_EQ(err, 2u);
  EXPECT_FALSE(openIt(dir / "nofolder\\none.dbf", Share::Shared, &err));
  EXPECT_EQ(err, 3u);
}

TEST(PosixEnvLookup, RelativeNamesUseTheCurrentFolder) {
  TempFolder dir;
  dir.put("Rel.DBF", "r");
  const std::string before = Env::real()->currentFolder();
  ASSERT_EQ(::chdir(dir.path().c_str()), 0);
  // A relative name stays relative in the result, and the ".\\" prefix comes back as "./".
  const std::string found = Env::real()->findFile("rel.dbf");
  const std::string viaDot = Env::real()->findFile(".\\REL.dbf");
  ASSERT_EQ(::chdir(before.c_str()), 0);
  EXPECT_EQ(found, "Rel.DBF");
  EXPECT_EQ(viaDot, "./Rel.DBF");
}

// Removing a file that is held fails with 32. Once it is closed, any spelling removes it, and a
// second remove gives 2.
TEST(PosixEnvRemove, RefusesAHeldFileAndRemovesAFreeOneOfAnyCase) {
  TempFolder dir;
  dir.put("Gone.dbf", "g");
  std::uint32_t err;
  {
    auto held = openIt(dir / "gone.dbf", Share::Shared, &err);
    EXPECT_FALSE(Env::real()->removeFile(dir / "GONE.DBF", &err));
    EXPECT_EQ(err, 32u);
  }
  EXPECT_TRUE(Env::real()->removeFile(dir / "GONE.DBF", &err));
  EXPECT_FALSE(std::filesystem::exists(dir / "Gone.dbf"));
  EXPECT_FALSE(Env::real()->removeFile(dir / "GONE.DBF", &err));
  EXPECT_EQ(err, 2u);
}

TEST(PosixFile, PositionalTransfersReportShortCountsAtTheEnd) {
  TempFolder dir;
  std::uint32_t err;
  auto file = Env::real()->createFile(dir / "f.bin", &err);
  ASSERT_TRUE(file);
  std::size_t put = 0;
  // Writing at offset 4 of an empty file leaves four zero bytes before "abcdef", so the file is 10
  // bytes.
  ASSERT_TRUE(file->writeAt(4, "abcdef", 6, &put, &err));
  EXPECT_EQ(put, 6u);
  char buf[16] = {};
  std::size_t got = 99;
  // Reading 16 bytes at 6 gets only the 4 left ("cdef"). Past the end the read still succeeds,
  // with 0 bytes.
  ASSERT_TRUE(file->readAt(6, buf, sizeof buf, &got, &err));
  EXPECT_EQ(got, 4u);
  EXPECT_EQ(std::string(buf, got), "cdef");
  ASSERT_TRUE(file->readAt(100, buf, sizeof buf, &got, &err));
  EXPECT_EQ(got, 0u);
  ASSERT_TRUE(file->truncate(5, &err));
  std::uint64_t size = 0;
  ASSERT_TRUE(file->size(&size, &err));
  EXPECT_EQ(size, 5u);
  EXPECT_TRUE(file->sync(&err));
  // After truncate(5), the four zeros and 'a' remain.
  EXPECT_EQ(dir.read("f.bin"), std::string("\0\0\0\0a", 5));
}

TEST(PosixFile, RangeLocksConflictBetweenOpensAndAreFreedByUnlock) {
  TempFolder dir;
  dir.put("shared.dbf", std::string(100, ' '));
  std::uint32_t err;
  auto a = openIt(dir / "shared.dbf", Share::Shared, &err);
  auto b = openIt(dir / "shared.dbf", Share::Shared, &err);
  ASSERT_TRUE(a && b);
  const std::uint64_t lockBase = 1000000000;  // past the end, as record locks are
  ASSERT_TRUE(a->lockRange(lockBase + 5, 1, true, &err));
  // The conflict code for locks is 33. A shared lock over 10 bytes that include the held byte is
  // refused, while the next byte is free.
  EXPECT_FALSE(b->lockRange(lockBase + 5, 1, true, &err));
  EXPECT_EQ(err, 33u);
  EXPECT_FALSE(b->lockRange(lockBase, 10, false, &err));
  EXPECT_TRUE(b->lockRange(lockBase + 6, 1, true, &err));  // another record
  ASSERT_TRUE(a->unlockRange(lockBase + 5, 1, &err));
  EXPECT_TRUE(b->lockRange(lockBase + 5, 1, true, &err));
  // Shared range locks coexist.
  EXPECT_TRUE(a->lockRange(10, 5, false, &err));
  EXPECT_TRUE(b->lockRange(10, 5, false, &err));
  // Closing a file drops its range locks.
  b.reset();
  EXPECT_TRUE(a->lockRange(lockBase + 5, 1, true, &err));
}

TEST(PosixEnvSystem, ProgramPathHandleCountAndClock) {
  Env* env = Env::real();
  const std::string program = env->programPath();
  // The program path must be absolute, at most 255 characters, and name the test binary.
  EXPECT_EQ(program.front(), '/');
  EXPECT_LE(program.size(), 255u);
  EXPECT_NE(program.find("test_os"), std::string::npos);

  struct rlimit rl;
  ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &rl), 0);
  // The request is one step above the current soft limit, capped at the hard limit, so raising it
  // is allowed.
  const unsigned want = static_cast<unsigned>(std::min<rlim_t>(rl.rlim_cur + 5, rl.rlim_max));
  EXPECT_GE(env->setHandleCount(want), want);
  ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &rl), 0);
  EXPECT_GE(rl.rlim_cur, want);

  const Env::LocalTime t = env->localTime();
  EXPECT_GE(t.year, 2000);
  EXPECT_GE(t.month, 1);
  EXPECT_LE(t.month, 12);
  EXPECT_GE(t.day, 1);
  EXPECT_LE(t.day, 31);
}

}  // namespace
