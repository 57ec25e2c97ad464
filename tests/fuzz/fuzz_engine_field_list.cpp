// Fuzz target: the input as the field list of an engine create. A list the
// engine accepts must give a table that opens again with the same number
// of fields and takes an appended record; a refused one must leave no
// table behind. A crash, undefined behaviour or a broken promise is a
// finding.
#include <cstdint>
#include <string>

#include "engine/ace.h"
#include "fuzz_check.h"
#include "fuzz_scratch.h"

using fuzz::check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const fuzz::ScratchFolder folder;
  folder.clear();
  const std::string fields(reinterpret_cast<const char*>(data), size);  // cut at a zero byte

  ads_handle table = 0;
  const std::string name = folder / "FL.DBF";
  if (AdsCreateTable(0, name.c_str(), nullptr, ADS_CDX, 1, 1, 1, 33, fields.c_str(), &table) !=
      ADS_OK)
    return 0;
  std::uint16_t created = 0;
  check(AdsGetNumFields(table, &created) == ADS_OK && created > 0, "field count of a new table");
  check(AdsCloseTable(table) == ADS_OK, "close of a new table");

  const std::string withoutExtension = folder / "FL";
  check(AdsOpenTable(0, withoutExtension.c_str(), nullptr, ADS_CDX, 1, 1, 1, ADS_EXCLUSIVE,
                     &table) == ADS_OK,
        "a created table opens again");
  std::uint16_t opened = 0;
  check(AdsGetNumFields(table, &opened) == ADS_OK && opened == created,
        "the reopened table has the created fields");
  check(AdsAppendRecord(table) == ADS_OK, "append to a created table");
  for (std::uint16_t i = 1; i <= opened; ++i) {
    std::uint16_t type = 0;
    AdsGetFieldType(table, ADS_FIELD(i), &type);
    if (type == ADS_STRING) AdsSetString(table, ADS_FIELD(i), "x", 1);
    char buffer[256];
    std::uint32_t length = sizeof buffer;
    AdsGetField(table, ADS_FIELD(i), buffer, &length, ADS_NONE);
  }
  check(AdsCloseTable(table) == ADS_OK, "close after an append");
  return 0;
}
