#include "casement/browse/browse_cursor.h"

#include <algorithm>

namespace cas {

std::vector<rt::Value> readCurrentRecord(tbl::WorkArea* area) {
  std::vector<rt::Value> values(area->fields());
  for (std::uint16_t i = 1; i <= area->fields(); ++i) area->getValue(i, &values[i - 1]);
  return values;
}

BrowseCursor::BrowseCursor(tbl::WorkArea* area, int pageSize)
    : area_(area), pageSize_(std::max(pageSize, 1)) {
  current_ = 0;
  reload();
}

BrowseCursor::Row BrowseCursor::readRow() {
  Row row;
  area_->recNo(&row.recNo);
  row.values = readCurrentRecord(area_);
  return row;
}

// After a go-to, which may land on a record that the hide-deleted setting
// passes over: the next visible record takes its place, or the last one at
// the end. The driver's own moves do the passing over (a step back and
// forward again returns to the record only when it is visible), with no
// test of the record's mark, which the engine drivers leave to the engine.
// Stepping back first keeps the cost to the records near it: a step forward
// first would run over every hidden record after the last visible one, and
// back again.
void BrowseCursor::passHidden() {
  // Ran back past the first visible record: the move stopped on it, and it
  // is the first visible one from here on.
  if (!area_->skip(-1) || area_->bof()) return;
  std::uint32_t before = 0;
  area_->recNo(&before);
  area_->skip(1);
  if (area_->eof()) area_->goTo(before);  // nothing visible from here on
}

void BrowseCursor::layOut(int row, Standing standing) {
  page_.clear();
  if (area_->eof()) return;
  const auto full = [this] { return static_cast<int>(page_.size()) >= pageSize_; };
  page_.push_back(readRow());
  const std::uint32_t start = page_.front().recNo;
  bool atTop = false;
  const auto addAbove = [&](int rows) {
    while (!full() && rows-- > 0) {
      if (!area_->skip(-1) || area_->bof()) {
        atTop = true;
        return;
      }
      page_.insert(page_.begin(), readRow());
    }
  };
  addAbove(row);
  if (!full() && standing != Standing::Last) {
    area_->goTo(start);
    while (!full() && area_->skip(1) && !area_->eof()) page_.push_back(readRow());
  }
  if (!full() && !atTop) {
    area_->goTo(page_.front().recNo);
    addAbove(pageSize_);
  }
}

void BrowseCursor::select(std::uint32_t keep, int fallback) {
  const auto kept = std::find_if(page_.begin(), page_.end(),
                                 [keep](const Row& r) { return r.recNo == keep; });
  current_ = kept != page_.end() ? static_cast<int>(kept - page_.begin()) : fallback;
  finish();
}

void BrowseCursor::finish() {
  area_->recCount(&recordCount_);
  if (page_.empty()) {
    current_ = -1;
    topPosition_ = 0;
    area_->goBottom();
    if (!area_->eof()) area_->skip(1);
    return;
  }
  current_ = std::clamp(current_, 0, static_cast<int>(page_.size()) - 1);
  area_->goTo(page_.front().recNo);
  area_->orderPos(&topPosition_);
  area_->goTo(page_[current_].recNo);
}

void BrowseCursor::reload() { rebuild(Standing::Anywhere); }

void BrowseCursor::rebuild(Standing standing) {
  if (area_->eof()) {
    area_->goBottom();
    standing = Standing::Last;
  } else if (standing == Standing::Anywhere) {
    passHidden();
  }
  std::uint32_t keep = 0;
  area_->recNo(&keep);
  layOut(std::clamp(current_, 0, pageSize_ - 1), standing);
  select(keep, 0);
}

void BrowseCursor::setPageSize(int rows) {
  rows = std::max(rows, 1);
  if (rows == pageSize_) return;
  pageSize_ = rows;
  rebuild(Standing::Visible);  // the area stands on the current row, or at the end
}

void BrowseCursor::down(long rows) {
  if (page_.empty() || rows <= 0) return;
  const long target = current_ + rows;
  if (target < static_cast<long>(page_.size())) {
    current_ = static_cast<int>(target);
    finish();
    return;
  }
  if (rows > pageSize_) {  // a long way: one skip, then the page around it
    area_->skip(rows);
    current_ = pageSize_ - 1;
    rebuild(Standing::Visible);  // at the end: the last record
    return;
  }
  area_->goTo(page_.back().recNo);
  long wanted = target - static_cast<long>(page_.size()) + 1;
  while (wanted-- > 0 && area_->skip(1) && !area_->eof()) page_.push_back(readRow());
  current_ = static_cast<int>(std::min<long>(target, static_cast<long>(page_.size()) - 1));
  const long excess = static_cast<long>(page_.size()) - pageSize_;
  if (excess > 0) {
    page_.erase(page_.begin(), page_.begin() + excess);
    current_ -= static_cast<int>(excess);
  }
  finish();
}

void BrowseCursor::up(long rows) {
  if (page_.empty() || rows <= 0) return;
  const long target = current_ - rows;
  if (target >= 0) {
    current_ = static_cast<int>(target);
    finish();
    return;
  }
  if (rows > pageSize_) {
    area_->skip(-rows);
    current_ = 0;
    rebuild(Standing::Visible);
    return;
  }
  area_->goTo(page_.front().recNo);
  long added = 0;
  while (added < -target && area_->skip(-1) && !area_->bof()) {
    page_.insert(page_.begin(), readRow());
    ++added;
  }
  current_ = static_cast<int>(std::max<long>(target + added, 0));
  if (static_cast<int>(page_.size()) > pageSize_) page_.resize(pageSize_);
  finish();
}

void BrowseCursor::goTop() {
  area_->goTop();
  current_ = 0;
  rebuild(Standing::Visible);
}

void BrowseCursor::goBottom() {
  area_->goBottom();
  current_ = pageSize_ - 1;
  rebuild(Standing::Last);
}

void BrowseCursor::setCurrentRow(int row) {
  if (page_.empty()) return;
  current_ = row;
  finish();
}

void BrowseCursor::scrollBy(long rows) {
  if (page_.empty() || rows == 0) return;
  const std::uint32_t keep = page_[current_].recNo;
  area_->goTo(page_.front().recNo);
  area_->skip(rows);
  Standing standing = Standing::Visible;
  if (area_->eof()) {
    area_->goBottom();
    standing = Standing::Last;
  }
  layOut(0, standing);
  select(keep, rows > 0 ? 0 : pageSize_ - 1);
}

void BrowseCursor::scrollToPosition(std::uint32_t position) {
  if (position <= 1) {
    goTop();
    return;
  }
  std::uint32_t count = 0;
  area_->recCount(&count);
  if (position >= count) {
    goBottom();
    return;
  }
  // Without an order a position is a record number; the page then shows
  // the order position the driver reports for it.
  area_->goTo(position);
  current_ = 0;
  rebuild(Standing::Anywhere);
}

bool BrowseCursor::appendBlank() {
  const bool ok = area_->append(true);
  if (ok) current_ = pageSize_ - 1;
  else if (!page_.empty()) area_->goTo(page_[current_].recNo);
  rebuild(Standing::Anywhere);
  return ok;
}

bool BrowseCursor::store(int row, int column, const rt::Value& value) {
  if (row < 0 || row >= static_cast<int>(page_.size()) || column < 0 ||
      column >= static_cast<int>(area_->fields())) {
    return false;
  }
  const std::uint32_t recNo = page_[row].recNo;
  area_->goTo(recNo);
  bool ok = area_->lock(tbl::LockKind::Record, recNo);
  if (ok) {
    ok = area_->putValue(static_cast<std::uint16_t>(column + 1), value);
    area_->unlock(recNo);
  }
  page_[row] = readRow();
  finish();
  return ok;
}

bool BrowseCursor::deleteCurrentAndPack() {
  if (page_.empty()) return false;
  const std::uint32_t recNo = page_[current_].recNo;
  bool ok = area_->lock(tbl::LockKind::Record, recNo);
  if (ok) {
    ok = area_->deleteRecord();
    area_->unlock(recNo);
  }
  if (ok) ok = area_->pack();
  if (ok) goTop();
  else rebuild(Standing::Anywhere);  // a record marked but not packed may be hidden now
  return ok;
}

}  // namespace cas
