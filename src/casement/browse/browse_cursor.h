// The browse grid's window on a work area: the page of records on screen,
// read with the area's own moves only (go top, go bottom, skip, go to,
// record number, record count, order position), never from the file. Only
// the page is kept, so a table of millions of records opens and scrolls
// with the same few reads as a small one. Records that setting 11 hides are
// passed over by the driver's moves; a jump to a record number passes over
// a hidden record itself.
//
// Invariants after every public operation: the page holds consecutive
// records in the area's order, at most pageSize of them, and is short only
// when the table has fewer; currentRow() indexes the page (-1 when empty);
// the area stands on the current row's record (at its end when empty).
#pragma once

#include <cstdint>
#include <vector>

#include "runtime/value.h"
#include "table/workarea.h"

namespace cas {

// The values of the area's current record, field by field.
std::vector<rt::Value> readCurrentRecord(tbl::WorkArea* area);

class BrowseCursor {
 public:
  struct Row {
    std::uint32_t recNo = 0;
    std::vector<rt::Value> values;
  };

  // Starts with the area's current record in the first row.
  BrowseCursor(tbl::WorkArea* area, int pageSize);

  tbl::WorkArea* area() const { return area_; }
  const std::vector<Row>& page() const { return page_; }
  int currentRow() const { return current_; }
  int pageSize() const { return pageSize_; }
  std::uint32_t recordCount() const { return recordCount_; }
  // Order position of the first row (1-based), 0 when the page is empty.
  std::uint32_t topPosition() const { return topPosition_; }

  // Re-reads the page around the area's current record, keeping that
  // record on the same screen row where the records above allow.
  void reload();
  void setPageSize(int rows);

  void down(long rows);
  void up(long rows);
  void goTop();
  void goBottom();
  void setCurrentRow(int row);
  // Moves the window; the current record stays current while on screen.
  void scrollBy(long rows);
  // Puts the window at an order position (1-based), as a scrollbar does.
  void scrollToPosition(std::uint32_t position);

  // --- changes, each followed by a re-read of what it touched ---
  // Appends a blank record and makes it current.
  bool appendBlank();
  // Stores one field of a page row under a record lock.
  bool store(int row, int column, const rt::Value& value);
  // Marks the current record deleted (under a record lock), packs the
  // table and goes to the first record; on a failure the page stays.
  bool deleteCurrentAndPack();

 private:
  // What the cursor knows of the area's current record.
  enum class Standing {
    Anywhere,  // any record, perhaps one the hide-deleted setting passes over
    Visible,   // a record the moves stop on, or the end
    Last,      // the last such record (just reached by go bottom), or the end
  };

  Row readRow();
  // From a record that may be hidden to the next visible one (the last one
  // when none follows).
  void passHidden();
  // The page with the area's current (visible) record on screen row `row`,
  // as far as the records above allow: the rows above read with backward
  // steps, those below with forward ones (none after the last record), then
  // more above when the table ends first. Each record is read once.
  void layOut(int row, Standing standing);
  // `keep` becomes current when on the page, else row `fallback`; then finish.
  void select(std::uint32_t keep, int fallback);
  // The page around the area's current record, kept on the current screen
  // row where the records above allow.
  void rebuild(Standing standing);
  // Record count, top position, and the area back on the current record.
  void finish();

  tbl::WorkArea* area_;
  int pageSize_;
  std::vector<Row> page_;
  int current_ = -1;
  std::uint32_t recordCount_ = 0;
  std::uint32_t topPosition_ = 0;
};

}  // namespace cas
