/*
 * Splits the report into pages by keeping each page's first record number in tops_. find extends
 * tops_ by skipping recordsPerPage records at a time. read goes to a page's top and reads up to
 * recordsPerPage lines; when it has read the furthest page without reaching the end, it keeps
 * where the next page starts. endAt trims tops_ to the last page and marks the count as known,
 * whichever of the two reaches the end first.
 */
#include "casement/browse/report_pager.h"

#include <algorithm>

namespace cas {

ReportPager::ReportPager(tbl::WorkArea* area, std::uint32_t fromRecNo, int recordsPerPage)
    : area_(area), columns_(area), recordsPerPage_(std::max(recordsPerPage, 1)), tops_{fromRecNo} {}

void ReportPager::endAt(int lastPage) {
  // Tops past lastPage are dropped, so pagesFound then equals the page count.
  tops_.resize(static_cast<std::size_t>(lastPage));
  lastFound_ = true;
}

void ReportPager::stepToNextPage() {
  // The end is reached in any of three ways: the area is already at eof, the skip fails, or the
  // skip lands on eof. In each, the furthest page becomes the last.
  if (area_->eof() || !area_->skip(recordsPerPage_) || area_->eof()) {
    endAt(pagesFound());
    return;
  }
  std::uint32_t top = 0;
  area_->recNo(&top);
  tops_.push_back(top);
}

int ReportPager::find(int n) {
  if (pagesFound() < n && !lastFound_) {
    // The walk resumes from the furthest known top, because stepToNextPage expects the area to
    // stand there; each step leaves the area on the new top.
    area_->goTo(tops_.back());
    while (pagesFound() < n && !lastFound_) stepToNextPage();
  }
  // For example, with 5 pages found and the last known, find(9) returns 5 and find(0) returns 1.
  return std::clamp(n, 1, pagesFound());
}

ReportPage ReportPager::read(int n) {
  ReportPage page;
  page.number = find(n);
  area_->goTo(tops_[page.number - 1]);
  bool moved = true;
  while (moved && !area_->eof() && static_cast<int>(page.records.size()) < recordsPerPage_) {
    page.records.push_back(columns_.recordLine());
    moved = area_->skip(1);
  }
  // A page that ends short, at the end or at a failed move, is the last.
  if (!moved || area_->eof()) {
    endAt(page.number);
  } else if (page.number == pagesFound()) {
    std::uint32_t top = 0;
    area_->recNo(&top);
    tops_.push_back(top);
  }
  return page;
}

}  // namespace cas
