// Whole-file work of every Env, made of its opens and the File's transfers.
#include <memory>

#include "os/env.h"

namespace os {

namespace {

// Files are read in steps of this size until a read comes back short, so
// that a file whose size the system does not tell is read whole too.
constexpr std::size_t kReadStep = 64 * 1024;

}  // namespace

bool Env::readWholeFile(const std::string& name, std::uint64_t maxBytes, std::string* out,
                        std::uint32_t* err) {
  const std::unique_ptr<File> file = openFile(name, Access::ReadOnly, Share::Shared, err);
  if (!file) return false;
  const auto tooLarge = [err] {
    if (err) *err = ERR_FILE_TOO_LARGE;
    return false;
  };
  std::uint64_t size = 0;
  if (!file->size(&size, err)) return false;
  if (size > maxBytes) return tooLarge();
  std::string text;
  for (;;) {
    const std::size_t at = text.size();
    text.resize(at + kReadStep);
    std::size_t got = 0;
    if (!file->readAt(at, text.data() + at, kReadStep, &got, err)) return false;
    text.resize(at + got);
    if (text.size() > maxBytes) return tooLarge();  // grown since its size was taken
    if (got < kReadStep) break;
  }
  *out = std::move(text);
  return true;
}

bool Env::appendToFile(const std::string& name, const std::string& bytes, std::uint32_t* err) {
  const std::unique_ptr<File> file = openOrCreateFile(name, err);
  if (!file) return false;
  std::uint64_t end = 0;
  if (!file->size(&end, err)) return false;
  std::size_t put = 0;
  return file->writeAt(end, bytes.data(), bytes.size(), &put, err);
}

}  // namespace os
