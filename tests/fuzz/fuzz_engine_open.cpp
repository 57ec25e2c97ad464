// Fuzz target: an arbitrary file opened by the table engine (AdsOpenTable,
// exclusive, CDX type), its structure asked for, then walked: top, every
// field of up to kMaxRecords records read, bottom, a step back, a record
// number beyond the end; then one record appended and stored into, and the
// table closed, which must leave a file that opens again with that record
// more. Every failure must come back as an engine number; a crash,
// undefined behaviour or a table its own close broke is a finding.
#include <cstdint>
#include <string>

#include "engine/ace.h"
#include "fuzz_check.h"
#include "fuzz_scratch.h"

using fuzz::check;

namespace {

constexpr int kMaxRecords = 64;

// Calls fn with the ordinal of each field of the table.
template <typename Fn>
void forEachField(ads_handle table, Fn fn) {
  std::uint16_t count = 0;
  if (AdsGetNumFields(table, &count) != ADS_OK) return;
  for (std::uint16_t i = 1; i <= count; ++i) fn(i);
}

// Stores into each field the value it holds, then a text of its own.
void storeEveryField(ads_handle table) {
  forEachField(table, [table](std::uint16_t i) {
    char buffer[512];
    std::uint32_t length = sizeof buffer;
    if (AdsGetField(table, ADS_FIELD(i), buffer, &length, ADS_NONE) == ADS_OK)
      AdsSetString(table, ADS_FIELD(i), buffer, length);
    AdsSetString(table, ADS_FIELD(i), "fuzz", 4);
  });
}

void readEveryField(ads_handle table) {
  forEachField(table, [table](std::uint16_t i) {
    char buffer[512];
    std::uint32_t length = sizeof buffer;
    AdsGetField(table, ADS_FIELD(i), buffer, &length, ADS_NONE);
    length = sizeof buffer;
    AdsGetFieldRaw(table, ADS_FIELD(i), buffer, &length);
  });
  std::uint16_t deleted = 0;
  AdsIsRecordDeleted(table, &deleted);
}

void readStructure(ads_handle table) {
  std::uint32_t recordLength = 0;
  AdsGetRecordLength(table, &recordLength);
  forEachField(table, [table](std::uint16_t i) {
    char name[16];
    std::uint16_t nameLength = sizeof name;
    AdsGetFieldName(table, i, name, &nameLength);
    std::uint16_t type = 0, decimals = 0;
    std::uint32_t width = 0;
    AdsGetFieldType(table, ADS_FIELD(i), &type);
    AdsGetFieldLength(table, ADS_FIELD(i), &width);
    AdsGetFieldDecimals(table, ADS_FIELD(i), &decimals);
  });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const fuzz::ScratchFolder folder;
  const std::string path = folder.put("FUZZ.DBF", data, size);

  ads_handle table = 0;
  if (AdsOpenTable(0, path.c_str(), nullptr, ADS_CDX, 1, 1, 1, ADS_EXCLUSIVE, &table) != ADS_OK)
    return 0;
  readStructure(table);
  std::uint32_t count = 0;
  AdsGetRecordCount(table, ADS_RESPECTFILTERS, &count);
  AdsGotoTop(table);
  std::uint16_t eof = 0;
  for (int n = 0; n < kMaxRecords && AdsAtEOF(table, &eof) == ADS_OK && !eof; ++n) {
    readEveryField(table);
    AdsSkip(table, 1);
  }
  readEveryField(table);  // the phantom record after the last
  AdsGotoBottom(table);
  AdsSkip(table, -1);
  readEveryField(table);
  AdsGotoRecord(table, count + 1);
  AdsRefreshRecord(table);
  const bool appended = AdsAppendRecord(table) == ADS_OK;
  if (appended) storeEveryField(table);
  const bool closed = AdsCloseTable(table) == ADS_OK;
  if (appended && closed) {
    check(AdsOpenTable(0, path.c_str(), nullptr, ADS_CDX, 1, 1, 1, ADS_EXCLUSIVE, &table) ==
              ADS_OK,
          "a table that took a record opens again");
    std::uint32_t after = 0;
    AdsGetRecordCount(table, ADS_RESPECTFILTERS, &after);
    check(after >= count + 1, "the appended record is in the file");
    AdsCloseTable(table);
  }
  return 0;
}
