// A table of any size for the browse's tests, served by the driver
// "GUIFAKE": record r holds CODIGO = r as eight digits and DESCRICAO =
// "record r", computed on demand, so ten million records cost no memory.
// Records can be marked deleted (hidden by the moves while setting 11 is
// on, as a real driver does) and fields overwritten. Every call the
// browse makes is counted, and locks and stores go into a journal.
#pragma once

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "runtime/settings.h"
#include "table/driver.h"
#include "table/tables.h"

namespace guifake {

struct Counters {
  long moves = 0;   // goTop, goBottom, skip, goTo
  long reads = 0;   // getValue
  long looked = 0;  // records a move looked at on its way over hidden ones
  void reset() { *this = Counters{}; }
};

class BigArea : public tbl::WorkArea {
 public:
  using tbl::WorkArea::WorkArea;

  static std::uint32_t& nextCount() {
    static std::uint32_t n = 0;
    return n;
  }

  Counters counters;
  std::vector<std::string> journal;
  std::set<std::uint32_t> deletedMarks;

  bool defineFields(const std::vector<tbl::FieldRow>&) override { return true; }
  bool create(const tbl::CreateInfo&) override { return false; }
  bool open(const tbl::OpenInfo& info) override {
    count_ = nextCount();
    fields_.clear();
    for (auto [name, width] : {std::pair{"CODIGO", 8}, std::pair{"DESCRICAO", 20}}) {
      tbl::Field f;
      f.name = name;
      f.width = static_cast<std::uint16_t>(width);
      fields_.push_back(f);
    }
    if (!bindAlias(info.alias)) return false;
    return goTop();
  }
  bool close() override { return true; }

  bool goTop() override {
    ++counters.moves;
    bof_ = false;
    place(nextVisible(0));
    return true;
  }
  bool goBottom() override {
    ++counters.moves;
    bof_ = false;
    place(previousVisible(count_ + 1));
    return true;
  }
  bool skip(long n) override {
    ++counters.moves;
    bof_ = false;
    if (deletedMarks.empty()) {  // nothing hidden: straight arithmetic
      const long target = static_cast<long>(recNo_) + n;
      bof_ = target < 1;
      place(bof_ ? nextVisible(0) : static_cast<std::uint32_t>(std::min<long>(target, count_ + 1L)));
      return true;
    }
    for (; n > 0 && recNo_ <= count_; --n) place(nextVisible(recNo_));
    for (; n < 0; ++n) {
      const std::uint32_t before = previousVisible(recNo_);
      if (before == 0) {
        bof_ = true;
        place(nextVisible(0));
        break;
      }
      place(before);
    }
    return true;
  }
  bool goTo(std::uint32_t recNo) override {
    ++counters.moves;
    bof_ = false;
    place(recNo >= 1 && recNo <= count_ ? recNo : 0);
    return true;
  }
  bool recNo(std::uint32_t* out) override {
    *out = recNo_;
    return true;
  }
  bool recCount(std::uint32_t* out) override {
    *out = count_;
    return true;
  }
  bool orderPos(std::uint32_t* out) override { return recNo(out); }
  bool bof() const override { return bof_; }
  bool eof() const override { return recNo_ > count_; }

  bool append(bool) override {
    ++count_;
    recNo_ = count_;
    for (std::uint16_t i = 1; i <= fields(); ++i) stored_[{count_, i}] = std::string(field(i).width, ' ');
    journal.push_back("append");
    return true;
  }
  bool getValue(std::uint16_t ordinal, rt::Value* out) override {
    ++counters.reads;
    if (eof()) {
      *out = std::string(field(ordinal).width, ' ');
      return true;
    }
    const auto it = stored_.find({recNo_, ordinal});
    if (it != stored_.end()) {
      *out = it->second;
      return true;
    }
    char buf[32];
    std::snprintf(buf, sizeof buf, ordinal == 1 ? "%08u" : "record %-13u", recNo_);
    *out = std::string(buf);
    return true;
  }
  bool putValue(std::uint16_t ordinal, const rt::Value& value) override {
    journal.push_back("put " + std::to_string(recNo_) + ":" + std::to_string(ordinal) + "=" +
                      value.asText());
    stored_[{recNo_, ordinal}] = value;
    return !eof();
  }
  bool deleteRecord() override {
    journal.push_back("delete " + std::to_string(recNo_));
    deletedMarks.insert(recNo_);
    return true;
  }
  bool deleted(bool* out) override {
    *out = deletedMarks.count(recNo_) > 0;
    return true;
  }
  bool pack() override {
    journal.push_back("pack");
    // Only a test of the journal cares; the records stay numbered.
    return true;
  }
  bool lock(tbl::LockKind, std::uint32_t recNo) override {
    journal.push_back("lock " + std::to_string(recNo));
    return true;
  }
  bool unlock(std::uint32_t recNo) override {
    journal.push_back("unlock " + std::to_string(recNo));
    return true;
  }

 private:
  bool hidden(std::uint32_t r) const {
    return rt::settingLogical(rt::SET_DELETED) && deletedMarks.count(r) > 0;
  }
  // The first visible record after r, or count + 1.
  std::uint32_t nextVisible(std::uint32_t r) {
    do ++r;
    while (r <= count_ && looksHidden(r));
    return r;
  }
  // The last visible record before r, or 0.
  std::uint32_t previousVisible(std::uint32_t r) {
    do --r;
    while (r >= 1 && looksHidden(r));
    return r;
  }
  bool looksHidden(std::uint32_t r) {
    ++counters.looked;
    return hidden(r);
  }
  void place(std::uint32_t r) { recNo_ = (r >= 1 && r <= count_) ? r : count_ + 1; }

  std::uint32_t count_ = 0;
  std::uint32_t recNo_ = 1;
  bool bof_ = false;
  std::map<std::pair<std::uint32_t, std::uint16_t>, rt::Value> stored_;
};

class BigDriver : public tbl::Driver {
 public:
  BigDriver() : tbl::Driver("GUIFAKE") {}
  std::unique_ptr<tbl::WorkArea> newArea() override { return std::make_unique<BigArea>(this); }
};

// Opens a table of `count` records under the alias in a new work area and
// returns it (the area is current).
inline BigArea* openBigTable(const std::string& alias, std::uint32_t count) {
  if (!tbl::findDriver("GUIFAKE")) {
    tbl::addDriverFactory("GUIFAKE", [] { return std::make_unique<BigDriver>(); });
    tbl::registerDriver("GUIFAKE");
  }
  BigArea::nextCount() = count;
  tbl::DBUSEAREA({true, "GUIFAKE", alias, alias, false, false});
  return dynamic_cast<BigArea*>(tbl::currentArea());
}

}  // namespace guifake
