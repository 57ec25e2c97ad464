// Symbolic links and names that are no regular file. An open may go
// through a link to a file; a create (and an open that may create) never
// goes through a link, not even one that leads nowhere; and nothing but a
// regular file is ever opened, without waiting on a pipe.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "os/env.h"
#include "os/posix_file.h"
#include "support/case_name.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using os::Access;
using os::Env;
using os::Share;
using testsupport::TempFolder;

constexpr unsigned kSecondsBeforeKill = 10;
constexpr int kKilled = -1;

// Runs body in a child process; its exit code, or kKilled when it had not
// returned after a few seconds (a call that waits on a pipe).
int codeInChild(const std::function<int()>& body) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::alarm(kSecondsBeforeKill);
    ::_exit(body());
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : kKilled;
}

// The code a failed call gave, or 0 when it succeeded; the call is made
// before its code is read.
int codeOf(const std::function<bool(std::uint32_t*)>& call) {
  std::uint32_t err = 0;
  return call(&err) ? 0 : static_cast<int>(err);
}

enum class Entry { LinkToFile, LinkToNowhere, LinkToFolder, LinkToDevice, Folder, Pipe };

struct EntryCase {
  const char* label;
  Entry entry;
  const char* nameOnDisk;  // the table's name, in some case
};
void PrintTo(const EntryCase& c, std::ostream* os) { *os << c.label; }

const EntryCase kEntries[] = {
    {"link to a file", Entry::LinkToFile, "teste1.dbf"},
    {"link to nowhere", Entry::LinkToNowhere, "TESTE1.DBF"},
    {"link to nowhere in another case", Entry::LinkToNowhere, "Teste1.Dbf"},
    {"link to a folder", Entry::LinkToFolder, "TESTE1.DBF"},
    {"link to a device", Entry::LinkToDevice, "TESTE1.DBF"},
    {"folder", Entry::Folder, "teste1.dbf"},
    {"pipe", Entry::Pipe, "TESTE1.DBF"},
};

constexpr char kPrecious[] = "precious bytes outside the folder";

// The program's folder "in" holds the entry; what a link leads to lies
// in "out" beside it.
class NameThatIsNoPlainFile : public ::testing::TestWithParam<EntryCase> {
 protected:
  void SetUp() override {
    fs::create_directories(dir_ / "in");
    fs::create_directories(dir_ / "out/folder");
    const fs::path entry = onDisk();
    switch (GetParam().entry) {
      case Entry::LinkToFile:
        dir_.put("out/table.dbf", kPrecious);
        fs::create_symlink(dir_ / "out/table.dbf", entry);
        break;
      case Entry::LinkToNowhere:
        fs::create_symlink(dir_ / "out/table.dbf", entry);
        break;
      case Entry::LinkToFolder:
        fs::create_symlink(dir_ / "out/folder", entry);
        break;
      case Entry::LinkToDevice:
        fs::create_symlink("/dev/null", entry);
        break;
      case Entry::Folder:
        fs::create_directory(entry);
        break;
      case Entry::Pipe:
        ASSERT_EQ(::mkfifo(entry.c_str(), 0600), 0);
        break;
    }
    kindBefore_ = fs::symlink_status(entry).type();
  }

  fs::path onDisk() const { return fs::path(dir_ / "in") / GetParam().nameOnDisk; }
  std::string asked() const { return dir_ / "in/TESTE1.DBF"; }
  bool linkToFile() const { return GetParam().entry == Entry::LinkToFile; }

  // Nothing was written: not outside, not in the folder.
  void expectNothingWritten() const {
    if (linkToFile()) {
      EXPECT_EQ(dir_.read("out/table.dbf"), kPrecious);
    } else {
      EXPECT_FALSE(fs::exists(dir_ / "out/table.dbf")) << "a file was made through the link";
    }
    EXPECT_TRUE(fs::is_empty(dir_ / "out/folder"));
    // The folder holds the entry alone, still what it was.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_ / "in"), fs::directory_iterator()), 1);
    EXPECT_EQ(fs::symlink_status(onDisk()).type(), kindBefore_);
  }

  TempFolder dir_;
  fs::file_type kindBefore_ = fs::file_type::none;
};

TEST_P(NameThatIsNoPlainFile, OnlyALinkToAFileIsAFileAndItOpens) {
  Env* env = Env::real();
  EXPECT_EQ(env->fileExists(asked()), linkToFile());
  const int expected = linkToFile() ? 0 : static_cast<int>(os::ERR_ACCESS_DENIED);
  const std::string name = asked();
  EXPECT_EQ(codeInChild([&] {
              return codeOf([&](std::uint32_t* err) {
                return env->openFile(name, Access::ReadWrite, Share::Exclusive, err) != nullptr;
              });
            }),
            expected);
  EXPECT_EQ(codeInChild([&] {
              return codeOf([&](std::uint32_t* err) {
                std::string out;
                return env->readWholeFile(name, UINT64_MAX, &out, err) && out == kPrecious;
              });
            }),
            expected);
  expectNothingWritten();
}

TEST_P(NameThatIsNoPlainFile, CreatesAreRefusedAndWriteNothing) {
  Env* env = Env::real();
  const std::string name = asked();
  const int denied = static_cast<int>(os::ERR_ACCESS_DENIED);
  EXPECT_EQ(codeInChild([&] {
              return codeOf([&](std::uint32_t* err) { return env->createFile(name, err) != nullptr; });
            }),
            denied);
  EXPECT_EQ(codeInChild([&] {
              return codeOf(
                  [&](std::uint32_t* err) { return env->openOrCreateFile(name, err) != nullptr; });
            }),
            denied);
  EXPECT_EQ(codeInChild([&] {
              return codeOf([&](std::uint32_t* err) { return env->appendToFile(name, "+", err); });
            }),
            denied);
  expectNothingWritten();
}

INSTANTIATE_TEST_SUITE_P(Os, NameThatIsNoPlainFile, ::testing::ValuesIn(kEntries),
                         [](const auto& info) { return testsupport::caseName(info.param.label); });

// The open itself turns away what is no regular file and does not go
// through a link where it is told not to, whatever the look-up found: a
// name can change between the look-up and the open.
TEST(OpenLockedFile, RefusesAPipeWithoutWaitingAndALinkWhenNotToFollowOne) {
  TempFolder dir;
  const std::string pipe = dir / "pipe";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  dir.put("file", "x");
  const std::string link = dir / "link";
  fs::create_symlink(dir / "file", link);
  const auto openCode = [](const std::string& path, int flags) {
    return codeInChild([&] {
      return codeOf([&](std::uint32_t* err) {
        return os::openLockedFile(path, flags, Share::Shared, false, err) != nullptr;
      });
    });
  };
  EXPECT_EQ(openCode(pipe, O_RDONLY), 5);
  EXPECT_EQ(openCode(pipe, O_RDWR), 5);
  EXPECT_EQ(openCode(link, O_RDWR | O_CREAT | O_NOFOLLOW), 5);
  EXPECT_EQ(openCode(link, O_RDWR), 0);  // an open may follow a link to a file
  EXPECT_EQ(dir.read("file"), "x");
}

}  // namespace
