#include "engine/engine_state.h"

#include <cctype>
#include <vector>

#include "engine/engine_env.h"
#include "engine/field_list.h"
#include "os/locate.h"

namespace engine {

namespace {

bool tableTypeAccepted(std::uint16_t type) {
  return type == ADS_NTX || type == ADS_CDX || type == ADS_VFP;
}

std::uint32_t openFailure(std::uint32_t winError) {
  switch (winError) {
    case os::ERR_SHARING_VIOLATION:
    case os::ERR_LOCK_VIOLATION:
      return ADS_E_IN_USE;
    case os::ERR_FILE_NOT_FOUND:
    case os::ERR_PATH_NOT_FOUND:
      return ADS_E_NO_SUCH_FILE;
    default:
      return ADS_E_OPEN_FAILED;
  }
}

// The alias a table gets when the caller names none: the file's base name
// in upper case.
std::string defaultAlias(const std::string& name) {
  std::string alias = os::baseNameOf(name);
  for (char& c : alias) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return alias;
}

std::uint32_t readExact(os::File& file, std::uint64_t offset, std::vector<std::uint8_t>* out) {
  std::size_t got = 0;
  std::uint32_t err = 0;
  if (!file.readAt(offset, out->data(), out->size(), &got, &err)) return ADS_E_CORRUPT;
  return got == out->size() ? ADS_OK : ADS_E_CORRUPT;
}

}  // namespace

EngineState& EngineState::instance() {
  // Never destroyed: at the process's end the os layer may be gone already.
  // Tables still open then are closed by AdsApplicationExit, not here.
  static EngineState* state = new EngineState;
  return *state;
}

std::string EngineState::locate(const char* name) const {
  return os::locateTableFile(name, ".DBF", true, settings.defaultFolder, settings.searchPath,
                             env());
}

ads_handle EngineState::adopt(std::unique_ptr<Table> table) {
  ads_handle handle = next_++;
  tables_[handle] = std::move(table);
  return handle;
}

Table* EngineState::table(ads_handle handle) const {
  if (handle != 0 && handle == lastHandle_) return lastTable_;
  auto it = tables_.find(handle);
  if (it == tables_.end()) return nullptr;
  lastHandle_ = handle;
  lastTable_ = it->second.get();
  return lastTable_;
}

std::uint32_t EngineState::create(const char* name, const char* alias, std::uint16_t tableType,
                                  const char* fields, ads_handle* out) {
  if (!name || !*name || !fields || !out) return ADS_E_INVALID_ARGUMENT;
  if (!tableTypeAccepted(tableType)) return ADS_E_TABLE_TYPE;
  Layout layout;
  if (std::uint32_t rc = parseFieldList(fields, &layout)) return rc;

  std::uint32_t err = 0;
  // A file that any open holds (in this process or another) is not replaced.
  std::unique_ptr<os::File> file = env()->createFile(locate(name), &err);
  if (!file) return err == os::ERR_SHARING_VIOLATION ? ADS_E_IN_USE : ADS_E_CREATE;

  const os::Env::LocalTime now = env()->localTime();
  const std::vector<std::uint8_t> image = newTableImage(&layout, {now.year, now.month, now.day});
  std::size_t put = 0;
  if (!file->writeAt(0, image.data(), image.size(), &put, &err) || put != image.size() ||
      !file->sync(&err)) {
    // A file cut short is no table and would fail every later open: the
    // create takes it away again.
    const std::string made = file->path();
    file.reset();
    env()->removeFile(made, &err);
    return ADS_E_WRITE;
  }

  const std::uint64_t size = image.size();
  auto table = std::make_unique<Table>(std::move(file), std::move(layout), size, Table::Mode{},
                                       tableType, alias ? alias : defaultAlias(name), settings);
  table->gotoTop();
  *out = adopt(std::move(table));
  return ADS_OK;
}

std::uint32_t EngineState::open(const char* name, const char* alias, std::uint16_t tableType,
                                std::uint32_t options, ads_handle* out) {
  if (!name || !*name || !out) return ADS_E_INVALID_ARGUMENT;
  if (!tableTypeAccepted(tableType)) return ADS_E_TABLE_TYPE;
  if ((options & ~std::uint32_t(ADS_EXCLUSIVE | ADS_READONLY | ADS_SHARED)) != 0 ||
      ((options & ADS_EXCLUSIVE) && (options & ADS_SHARED)))
    return ADS_E_INVALID_ARGUMENT;
  Table::Mode mode;
  mode.exclusive = (options & ADS_EXCLUSIVE) != 0;  // neither 1 nor 4: shared
  mode.readOnly = (options & ADS_READONLY) != 0;

  // One look-up of the name on the way in (each lists the folder, to find
  // the one file a name means in any case); a second only when the open fails.
  const std::string path = locate(name);
  std::uint32_t err = 0;
  std::unique_ptr<os::File> file =
      env()->openFile(path, mode.readOnly ? os::Access::ReadOnly : os::Access::ReadWrite,
                      mode.exclusive ? os::Share::Exclusive : os::Share::Shared, &err);
  if (!file) {
    // A name that no file has (a folder, a link that leads to no file) is
    // no table, rather than one whose access is refused.
    if (err == os::ERR_ACCESS_DENIED && env()->findFile(path).empty()) return ADS_E_NO_SUCH_FILE;
    return openFailure(err);
  }

  Layout layout;
  std::vector<std::uint8_t> header(dbffile::kHeaderSize);
  if (std::uint32_t rc = readExact(*file, 0, &header)) return rc;
  if (std::uint32_t rc = decodeHeader(header.data(), header.size(), &layout)) return rc;
  // The whole descriptor area up to the records: a file cut inside it is
  // no table.
  std::vector<std::uint8_t> descriptors(layout.headerLength - dbffile::kHeaderSize);
  if (std::uint32_t rc = readExact(*file, dbffile::kHeaderSize, &descriptors)) return rc;
  if (std::uint32_t rc = decodeDescriptors(descriptors.data(), descriptors.size(), &layout))
    return rc;
  std::uint64_t size = 0;
  if (!file->size(&size, &err)) return ADS_E_CORRUPT;

  auto table = std::make_unique<Table>(std::move(file), std::move(layout), size, mode, tableType,
                                       alias ? alias : defaultAlias(name), settings);
  if (std::uint32_t rc = table->gotoTop()) return rc;
  *out = adopt(std::move(table));
  return ADS_OK;
}

std::uint32_t EngineState::close(ads_handle handle) {
  auto it = tables_.find(handle);
  if (it == tables_.end()) return ADS_E_INVALID_HANDLE;
  std::unique_ptr<Table> table = std::move(it->second);
  tables_.erase(it);
  lastHandle_ = 0;
  return table->close();
}

std::uint32_t EngineState::closeAll() {
  // In order of opening, so the handles' files close as they were opened.
  std::map<ads_handle, std::unique_ptr<Table>> ordered;
  for (auto& [handle, table] : tables_) ordered[handle] = std::move(table);
  tables_.clear();
  lastHandle_ = 0;
  std::uint32_t first = ADS_OK;
  for (auto& [handle, table] : ordered) {
    const std::uint32_t rc = table->close();
    if (first == ADS_OK) first = rc;
  }
  return first;
}

}  // namespace engine
