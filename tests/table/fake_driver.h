// An in-memory table driver for the table layer's tests. Every life event
// (registered, create, open, close, exit) goes into a shared journal, so
// tests can check the order of calls across areas and drivers.
//
// Tables live in a per-process map by upper-case file name. A create of a
// name containing "FAIL" fails quietly; an open of a name never created
// raises "Open error" (retry and default allowed) and retries while the
// handler asks. A store of a non-text value is refused quietly.
#pragma once

#include <algorithm>
#include <cctype>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "os/env.h"
#include "table/driver.h"

namespace fake {

// A function-local static, so one journal is shared by every driver and area and exists from first
// use; tests clear it themselves.
inline std::vector<std::string>& journal() {
  static std::vector<std::string> j;
  return j;
}

// Holds the fields copied at create time and one row of values per record, with one value per
// field.
struct Table {
  std::vector<tbl::Field> fields;
  std::vector<std::vector<rt::Value>> records;
};

inline std::map<std::string, Table>& tables() {
  static std::map<std::string, Table> t;
  return t;
}

// Upper-cases the base name, casting through unsigned char so bytes above 127 reach toupper
// without undefined behaviour. Names that differ only in case share one table.
inline std::string tableKey(const std::string& fileName) {
  std::string key = os::baseNameOf(fileName);
  for (char& c : key) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return key;
}

// Holds a pointer into tables() and a 1-based record number, where count()+1 is the end position.
class Area : public tbl::WorkArea {
 public:
  using tbl::WorkArea::WorkArea;

  // Only the upper-cased name and the width, narrowed to 16 bits, are kept from each row.
  bool defineFields(const std::vector<tbl::FieldRow>& rows) override {
    for (const tbl::FieldRow& row : rows) {
      tbl::Field f;
      f.name = row.name;
      for (char& c : f.name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      f.width = static_cast<std::uint16_t>(row.width);
      fields_.push_back(f);
    }
    return true;
  }

  // The journal entry comes first, so a failing create is recorded too. A name containing
  // upper-case 'FAIL' fails without raising; otherwise any table under the key is replaced by an
  // empty one.
  bool create(const tbl::CreateInfo& info) override {
    journal().push_back(driverName() + ":create:" + info.fileName);
    if (info.fileName.find("FAIL") != std::string::npos) return false;
    Table& t = tables()[tableKey(info.fileName)];
    t = Table{fields_, {}};
    table_ = &t;
    return true;
  }

  bool open(const tbl::OpenInfo& info) override {
    journal().push_back(driverName() + ":open:" + info.fileName + (info.shared ? ":shared" : ":excl"));
    rt::ErrorRecord e = rt::newError(rt::EG_OPEN, 1001, "", "", rt::EF_RETRY_OR_DEFAULT);
    e.fileName = info.fileName;
    // The same record is raised each time the table is missing. Only a Retry answer looks again;
    // any other answer fails the open.
    for (;;) {
      auto it = tables().find(tableKey(info.fileName));
      if (it != tables().end()) {
        table_ = &it->second;
        break;
      }
      if (raiseError(e) != rt::Answer::Retry) return false;
    }
    fields_ = table_->fields;
    // A refused alias drops the table pointer, so the area is left without a table.
    if (!bindAlias(info.alias)) {
      table_ = nullptr;
      return false;
    }
    return goTop();
  }

  bool close() override {
    journal().push_back(driverName() + ":close:" + (alias().empty() ? "-" : alias()));
    table_ = nullptr;
    return true;
  }

  bool goTop() override { return goTo(1); }
  bool goBottom() override { return goTo(count()); }
  // A move below record 1 stops at 1, so bof is never true: from record 2, skip(-5) lands on 1.
  bool skip(long n) override { return goTo(static_cast<std::uint32_t>(std::max(1L, recNo_ + n))); }
  bool goTo(std::uint32_t recNo) override {
    // Any number outside 1..count, 0 included, goes to count()+1, so on an empty table goTop gives
    // eof.
    recNo_ = (recNo >= 1 && recNo <= count()) ? recNo : count() + 1;
    return true;
  }
  bool recNo(std::uint32_t* out) override {
    *out = static_cast<std::uint32_t>(recNo_);
    return true;
  }
  bool recCount(std::uint32_t* out) override {
    *out = count();
    return true;
  }
  bool orderPos(std::uint32_t* out) override { return recNo(out); }
  bool bof() const override { return false; }
  bool eof() const override { return recNo_ > static_cast<long>(count()); }

  // Needs an open table. It adds a row of empty texts, one per field, and makes that row current.
  bool append(bool releaseLocks) override {
    journal().push_back(driverName() + ":append:" + (releaseLocks ? "release" : "keep"));
    table_->records.emplace_back(fields_.size(), rt::Value(std::string()));
    recNo_ = count();
    return true;
  }
  // ordinal is 1-based and must lie within the field count.
  bool getValue(std::uint16_t ordinal, rt::Value* out) override {
    if (eof()) return false;
    *out = table_->records[recNo_ - 1][ordinal - 1];
    return true;
  }
  bool putValue(std::uint16_t ordinal, const rt::Value& value) override {
    if (eof() || !value.isText()) return false;
    table_->records[recNo_ - 1][ordinal - 1] = value;
    return true;
  }
  bool deleteRecord() override { return true; }
  bool deleted(bool* out) override {
    *out = false;
    return true;
  }
  bool pack() override { return true; }
  bool lock(tbl::LockKind kind, std::uint32_t recNo) override {
    journal().push_back(driverName() + ":lock:" + std::to_string(static_cast<int>(kind)) + ":" +
                        std::to_string(recNo));
    return true;
  }
  bool unlock(std::uint32_t) override { return true; }

 private:
  std::uint32_t count() const {
    return table_ ? static_cast<std::uint32_t>(table_->records.size()) : 0;
  }
  Table* table_ = nullptr;
  long recNo_ = 1;
};

// Each area it makes is bound to this driver. Registering and exit only leave journal entries.
class Driver : public tbl::Driver {
 public:
  using tbl::Driver::Driver;
  std::unique_ptr<tbl::WorkArea> newArea() override { return std::make_unique<Area>(this); }
  void registered() override { journal().push_back(name() + ":registered"); }
  void exit() override { journal().push_back(name() + ":exit"); }
};

// Makes a factory known for each name.
inline void addFactories(const std::vector<std::string>& names) {
  // Each factory captures its own copy of the name and builds a new Driver under it.
  for (const std::string& name : names) {
    tbl::addDriverFactory(name, [name] { return std::make_unique<Driver>(name); });
  }
}

}  // namespace fake
