// The program as it ships, with one difference that only the end-to-end
// tests use: its files go through an Env where one read fails, as a flaky
// disk would make it, so that a test meets the error dialog at a known
// moment while a table is open. The shipped program has no such switch.
//
// The first word of the command line, "--fail-read-once=NAME@OFFSET", is
// this program's own and never reaches the platform: the first read from a
// file whose name contains NAME (any case) that brings back the byte at
// OFFSET fails with a read fault and brings back nothing; every other read,
// and that one when it is repeated, succeeds.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "os/fault_env.h"
#include "os/forwarding_file.h"
#include "zern/program.h"

namespace {

constexpr char kSwitch[] = "--fail-read-once=";
constexpr int kUsageError = 125;

struct ReadFault {
  std::string name;
  std::uint64_t offset = 0;
  bool spent = false;
};

class FileWithReadFault : public os::ForwardingFile {
 public:
  FileWithReadFault(std::unique_ptr<os::File> base, ReadFault* fault)
      : ForwardingFile(std::move(base)), fault_(fault) {}

  bool readAt(std::uint64_t offset, void* buf, std::size_t n, std::size_t* got,
              std::uint32_t* err) override {
    std::size_t read = 0;
    const bool ok = base().readAt(offset, buf, n, &read, err);
    if (ok && !fault_->spent && offset <= fault_->offset && fault_->offset < offset + read) {
      fault_->spent = true;
      if (got) *got = 0;
      if (err) *err = os::ERR_READ_FAULT;
      return false;
    }
    if (got) *got = read;
    return ok;
  }

 private:
  ReadFault* fault_;
};

class EnvWithReadFault : public os::FaultEnv {
 public:
  explicit EnvWithReadFault(ReadFault fault)
      : FaultEnv(os::Env::real()), fault_(std::move(fault)) {}

  std::unique_ptr<os::File> openFile(const std::string& name, os::Access access,
                                     os::Share share, std::uint32_t* err) override {
    std::unique_ptr<os::File> file = FaultEnv::openFile(name, access, share, err);
    if (!file || !strcasestr(name.c_str(), fault_.name.c_str())) return file;
    return std::make_unique<FileWithReadFault>(std::move(file), &fault_);
  }

 private:
  ReadFault fault_;
};

bool parseFault(const char* word, ReadFault* fault) {
  if (std::strncmp(word, kSwitch, sizeof kSwitch - 1) != 0) return false;
  const std::string spec = word + sizeof kSwitch - 1;
  const std::size_t at = spec.rfind('@');
  if (at == std::string::npos || at == 0 || at + 1 == spec.size()) return false;
  char* end = nullptr;
  fault->offset = std::strtoull(spec.c_str() + at + 1, &end, 10);
  fault->name = spec.substr(0, at);
  return *end == '\0';
}

}  // namespace

int main(int argc, char** argv) {
  ReadFault fault;
  if (argc < 2 || !parseFault(argv[1], &fault)) {
    std::fprintf(stderr, "usage: %s %sNAME@OFFSET [words of the program]\n", argv[0], kSwitch);
    return kUsageError;
  }
  static EnvWithReadFault env(fault);  // lives until the process ends
  os::Env::setCurrent(&env);
  argv[1] = argv[0];
  return zern::runProgram(argc - 1, argv + 1);
}
