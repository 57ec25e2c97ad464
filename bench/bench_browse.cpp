// Browse paging: the GUI kit's browse cursor and model over a table of 999
// records and one of 10M, as the browse dialog drives them. A counting
// wrapper between the cursor and the driver's work area counts what each
// page costs: moves (go top/bottom, go to, skip), records stood on (a skip
// of n stands on n records) and field values read. Resident memory
// (VmRSS, and the peak VmHWM) is read from /proc/self/status after each
// table's paging.
//
// Goals: a bounded number of records read per page, and resident memory
// independent of the table's size.
//
// The 10M-record table (340 MB) is written once by hand in the scratch
// folder, which is removed at the end.
//
// Usage: bench_browse [folder [records]]   (default: 10000000)
#include <algorithm>
#include <vector>

#include "bench_support.h"
#include "casement/browse/browse_cursor.h"
#include "casement/browse/browse_model.h"

namespace {

using bench::Clock;
using bench::secondsSince;

// Forwards every operation the cursor uses to the driver's area, counting.
class CountingArea : public tbl::WorkArea {
 public:
  struct Counts {
    long moves = 0;
    long recordsStoodOn = 0;
    long valuesRead = 0;
  };

  explicit CountingArea(tbl::WorkArea* inner) : tbl::WorkArea(inner->driver()), inner_(inner) {
    for (std::uint16_t i = 1; i <= inner->fields(); ++i) fields_.push_back(inner->field(i));
  }

  Counts counts;

  bool defineFields(const std::vector<tbl::FieldRow>& rows) override {
    return inner_->defineFields(rows);
  }
  bool create(const tbl::CreateInfo& info) override { return inner_->create(info); }
  bool open(const tbl::OpenInfo& info) override { return inner_->open(info); }
  bool close() override { return inner_->close(); }
  bool goTop() override { return move(1, inner_->goTop()); }
  bool goBottom() override { return move(1, inner_->goBottom()); }
  bool skip(long n) override { return move(n < 0 ? -n : n, inner_->skip(n)); }
  bool goTo(std::uint32_t recNo) override { return move(1, inner_->goTo(recNo)); }
  bool recNo(std::uint32_t* out) override { return inner_->recNo(out); }
  bool recCount(std::uint32_t* out) override { return inner_->recCount(out); }
  bool orderPos(std::uint32_t* out) override { return inner_->orderPos(out); }
  bool bof() const override { return inner_->bof(); }
  bool eof() const override { return inner_->eof(); }
  bool append(bool releaseLocks) override { return inner_->append(releaseLocks); }
  bool getValue(std::uint16_t ordinal, rt::Value* out) override {
    ++counts.valuesRead;
    return inner_->getValue(ordinal, out);
  }
  bool putValue(std::uint16_t ordinal, const rt::Value& value) override {
    return inner_->putValue(ordinal, value);
  }
  bool deleteRecord() override { return inner_->deleteRecord(); }
  bool deleted(bool* out) override { return inner_->deleted(out); }
  bool pack() override { return inner_->pack(); }
  bool lock(tbl::LockKind kind, std::uint32_t recNo) override { return inner_->lock(kind, recNo); }
  bool unlock(std::uint32_t recNo) override { return inner_->unlock(recNo); }

 private:
  bool move(long records, bool ok) {
    ++counts.moves;
    counts.recordsStoodOn += records;
    return ok;
  }
  tbl::WorkArea* inner_;
};

struct PageFigures {
  double movesPerPage = 0, recordsPerPage = 0, valuesPerPage = 0;
  long maxRecordsPerPage = 0;
  double msPerPage = 0;
};

// Pages through the table as the dialog does: the first page, 200 pages
// down, a jump to the end, 200 pages up, a scrollbar jump to the middle;
// the model reads every cell of each page, as the view paints it.
PageFigures pageThrough(tbl::WorkArea* area, int pageSize) {
  CountingArea counting(area);
  PageFigures fig;
  long pages = 0;
  long maxRecords = 0;
  const Clock::time_point start = Clock::now();
  cas::BrowseCursor cursor(&counting, pageSize);
  cas::BrowseModel model(&cursor);
  const auto paint = [&] {
    for (int r = 0; r < model.rowCount(); ++r)
      for (int c = 0; c < model.columnCount(); ++c) model.data(model.index(r, c), Qt::DisplayRole);
  };
  CountingArea::Counts before{};
  const auto page = [&](auto step) {
    before = counting.counts;
    step();
    model.pageChanged();
    paint();
    maxRecords = std::max(maxRecords, counting.counts.recordsStoodOn - before.recordsStoodOn);
    ++pages;
  };
  page([] {});
  for (int i = 0; i < 200; ++i) page([&] { cursor.down(pageSize); });
  page([&] { cursor.goBottom(); });
  for (int i = 0; i < 200; ++i) page([&] { cursor.up(pageSize); });
  page([&] { cursor.scrollToPosition(cursor.recordCount() / 2); });
  fig.msPerPage = secondsSince(start) * 1e3 / pages;
  fig.movesPerPage = static_cast<double>(counting.counts.moves) / pages;
  fig.recordsPerPage = static_cast<double>(counting.counts.recordsStoodOn) / pages;
  fig.valuesPerPage = static_cast<double>(counting.counts.valuesRead) / pages;
  fig.maxRecordsPerPage = maxRecords;
  return fig;
}

}  // namespace

int main(int argc, char** argv) {
  bench::ScratchFolder folder(argc, argv, "browse");
  bench::startPlatform();
  const long big = argc > 2 ? std::atol(argv[2]) : 10000000;
  constexpr int kPageSize = 20;

  // Both tables are written first, so that the writer's buffers are in
  // the figures of neither table.
  const Clock::time_point made = Clock::now();
  bench::writeTableByHand("SMALL", 999);
  bench::writeTableByHand("BIG", big);
  std::printf("browse paging, %d rows a page, 403 pages per table (tables written in %.2f s)\n\n",
              kPageSize, secondsSince(made));
  std::printf("%-7s %9s %9s %11s %11s %10s %7s %10s %10s %10s\n", "driver", "records",
              "moves/pg", "records/pg", "max rec/pg", "values/pg", "ms/pg", "RSS before",
              "RSS after", "VmHWM");
  for (const long count : {999L, big}) {
    const std::string name = count == 999 ? "SMALL" : "BIG";
    for (const bench::DriverUse& driver : {bench::kLocal, bench::kEngine}) {
      const long rssBefore = bench::procStatusKiB("VmRSS:");
      bench::openTable(driver, name);
      const PageFigures fig = pageThrough(bench::areaOf(name), kPageSize);
      const long rssAfter = bench::procStatusKiB("VmRSS:");
      bench::closeTable(name);
      std::printf("%-7s %9ld %9.1f %11.1f %11ld %10.1f %7.3f %10ld %10ld %10ld\n", driver.label,
                  count, fig.movesPerPage, fig.recordsPerPage, fig.maxRecordsPerPage,
                  fig.valuesPerPage, fig.msPerPage, rssBefore, rssAfter,
                  bench::procStatusKiB("VmHWM:"));
    }
  }
  std::printf("\n(memory in KiB, from /proc/self/status)\n");
  std::remove("SMALL.DBF");
  std::remove("BIG.DBF");
  return 0;
}
