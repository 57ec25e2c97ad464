// The report's pages over a work area, found with the area's own moves.
// Page 1 starts at the record the report starts from; page n + 1 starts
// where recordsPerPage steps forward from page n's first record land, so
// with hidden records the pages hold visible records only, as the driver's
// skip passes over the others.
//
// The first record of every page found so far is kept (four bytes a page):
// a page already found is one go-to away, and finding the next one is one
// skip. Only the records of the page asked for are read; finding pages
// reads none. How many pages there are is known once the last one has been
// found, by walking to it or by reading it.
#pragma once

#include <QString>
#include <cstdint>
#include <vector>

#include "casement/browse/report_columns.h"
#include "table/workarea.h"

namespace cas {

// One page of the report: its number (from 1) and its record lines.
struct ReportPage {
  int number = 0;
  std::vector<QString> records;
};

class ReportPager {
 public:
  ReportPager(tbl::WorkArea* area, std::uint32_t fromRecNo, int recordsPerPage);

  int recordsPerPage() const { return recordsPerPage_; }
  const ReportColumns& columns() const { return columns_; }
  // Pages known to exist (at least 1: an empty report has one empty page).
  int pagesFound() const { return static_cast<int>(tops_.size()); }
  // Whether the last page has been found; pagesFound() is then the count.
  bool lastFound() const { return lastFound_; }

  // Walks forward from the furthest page found until page n or the last
  // page is found; returns the page that exists nearest n (at least 1).
  int find(int n);
  // Reads page n (clamped to the pages that exist).
  ReportPage read(int n);

 private:
  // From the area standing on the furthest page's first record: one
  // page's steps forward; the record reached starts a new page, the end
  // (or a failed move) makes the furthest page the last.
  void stepToNextPage();
  void endAt(int lastPage);

  tbl::WorkArea* area_;
  ReportColumns columns_;
  int recordsPerPage_;
  std::vector<std::uint32_t> tops_;
  bool lastFound_ = false;
};

}  // namespace cas
