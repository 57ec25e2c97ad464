/*
 * Reads a table back through the engine's C calls. It opens the file exclusively, collects every
 * field name, then visits each record by number, filters ignored and deleted records included,
 * copying every value with the length the engine reports into an EngineTable. Any return code
 * other than ADS_OK throws through check. OpenTable's destructor closes the table on that path as
 * well as on a normal return.
 */
#include "e2e/engine_reader.h"

#include <stdexcept>

#include "engine/ace.h"

namespace e2e {
namespace {

// The message names the call and the engine's return code, for example "AdsGetField failed: 5".
void check(std::uint32_t rc, const char* call) {
  if (rc != ADS_OK) throw std::runtime_error(std::string(call) + " failed: " + std::to_string(rc));
}

// Closes the table however the read ends.
class OpenTable {
 public:
  // If the open fails, the constructor throws, so no object exists and the destructor never runs
  // on an unset handle.
  explicit OpenTable(const std::string& path) {
    check(AdsOpenTable(0, path.c_str(), nullptr, ADS_CDX, 1, 1, 1, ADS_EXCLUSIVE, &handle_),
          "AdsOpenTable");
  }
  ~OpenTable() { AdsCloseTable(handle_); }
  OpenTable(const OpenTable&) = delete;
  OpenTable& operator=(const OpenTable&) = delete;
  ads_handle handle() const { return handle_; }

 private:
  ads_handle handle_ = 0;
};

}  // namespace

EngineTable readThroughEngine(const std::string& path) {
  OpenTable table(path);
  const ads_handle h = table.handle();
  EngineTable result;

  std::uint16_t fieldCount = 0;
  check(AdsGetNumFields(h, &fieldCount), "AdsGetNumFields");
  for (std::uint16_t f = 1; f <= fieldCount; ++f) {
    char name[256];
    // The length goes in as the buffer size and comes back as the name's length. The name is built
    // from that length, not from a terminator.
    std::uint16_t length = sizeof name;
    check(AdsGetFieldName(h, f, name, &length), "AdsGetFieldName");
    result.fieldNames.emplace_back(name, length);
  }

  std::uint32_t count = 0;
  check(AdsGetRecordCount(h, ADS_IGNOREFILTERS, &count), "AdsGetRecordCount");
  for (std::uint32_t n = 1; n <= count; ++n) {
    check(AdsGotoRecord(h, n), "AdsGotoRecord");
    std::uint16_t deleted = 0;
    check(AdsIsRecordDeleted(h, &deleted), "AdsIsRecordDeleted");
    result.deleted.push_back(deleted != 0);
    Row row;
    for (std::uint16_t f = 1; f <= fieldCount; ++f) {
      char value[1024];
      // Reset for every field because each AdsGetField call overwrites it with the length of the
      // value just read.
      std::uint32_t length = sizeof value;
      check(AdsGetField(h, ADS_FIELD(f), value, &length, ADS_NONE), "AdsGetField");
      row.emplace_back(value, length);
    }
    result.rows.push_back(std::move(row));
  }
  return result;
}

}  // namespace e2e
