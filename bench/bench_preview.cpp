// The browse's print preview over tables of 1M and 10M records, against a
// plain browse of the same table as the reference measured in the same
// run. Each phase runs in a child process of its own, so that its peak
// resident memory (VmHWM) is its own:
//
//   browse   the browse dialog opens on the table and paints its first page;
//   preview  the same browse, then Print: the preview opens and paints its
//            first page; then Last: the preview walks to the last page and
//            paints it.
//
// Times are the best of three rounds, peaks the highest.
//
// Goals: the preview's peak memory within 2x of the plain browse's, and
// the same at 1M and 10M records; its first page in under 1 s at 10M.
//
// The tables (34 and 340 MB) are written by hand in the scratch folder,
// which is removed at the end.
//
// Usage: bench_preview [folder [records...]]   (default: 1000000 10000000)
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <vector>

#include "bench_support.h"
#include "casement/browse/browse_dialog.h"
#include "casement/browse/report_preview.h"

namespace {

using bench::Clock;
using bench::secondsSince;

constexpr long kDefaultCounts[] = {1'000'000, 10'000'000};
constexpr int kRounds = 3;  // each phase runs this often; times are the best, peaks the highest

struct PhaseFigures {
  double firstPageSeconds = 0;  // the browse's, or the preview's after Print
  long peakKiB = 0;             // VmHWM when the first page shows
  double lastPageSeconds = 0;   // preview only: Last
  long peakAfterLastKiB = 0;    // preview only
  int pagesFound = 0;           // preview only: the page count Last found
};

// The offscreen platform, its notices kept off the figures.
void startQt() {
  ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
  static int argc = 1;
  static char name[] = "bench_preview";
  static char* argv[] = {name, nullptr};
  new QApplication(argc, argv);
}

// Shows a widget and has it paint itself.
void showPainted(QWidget* widget) {
  widget->show();
  QApplication::processEvents();
  widget->grab();
}

PhaseFigures runBrowse(const bench::DriverUse& driver, const std::string& name) {
  PhaseFigures fig;
  bench::openTable(driver, name);
  const Clock::time_point start = Clock::now();
  cas::BrowseDialog browse(bench::areaOf(name));
  showPainted(&browse);
  fig.firstPageSeconds = secondsSince(start);
  fig.peakKiB = bench::procStatusKiB("VmHWM:");
  return fig;
}

PhaseFigures runPreview(const bench::DriverUse& driver, const std::string& name, long count) {
  PhaseFigures fig;
  bench::openTable(driver, name);
  tbl::WorkArea* area = bench::areaOf(name);
  cas::BrowseDialog browse(area);
  showPainted(&browse);

  const Clock::time_point start = Clock::now();
  cas::ReportPreview preview(area, 1, QString::fromStdString("Report: " + name), &browse);
  showPainted(&preview);
  fig.firstPageSeconds = secondsSince(start);
  fig.peakKiB = bench::procStatusKiB("VmHWM:");
  if (static_cast<long>(preview.page().records.size()) != std::min<long>(count, preview.recordsPerPage())) {
    std::fprintf(stderr, "the preview's first page is wrong\n");
    std::exit(2);
  }

  const Clock::time_point last = Clock::now();
  preview.showLast();
  preview.grab();
  fig.lastPageSeconds = secondsSince(last);
  fig.peakAfterLastKiB = bench::procStatusKiB("VmHWM:");
  fig.pagesFound = preview.pageCount();
  const long perPage = preview.recordsPerPage();
  if (fig.pagesFound != (count + perPage - 1) / perPage) {
    std::fprintf(stderr, "the preview found %d pages\n", fig.pagesFound);
    std::exit(2);
  }
  return fig;
}

// Runs the phase in a child process and hands back its figures.
template <typename Phase>
PhaseFigures onceInChild(Phase phase) {
  int pipeEnds[2];
  if (::pipe(pipeEnds) != 0) {
    std::perror("pipe");
    std::exit(1);
  }
  const pid_t child = ::fork();
  if (child < 0) {
    std::perror("fork");
    std::exit(1);
  }
  if (child == 0) {
    ::close(pipeEnds[0]);
    startQt();
    const PhaseFigures fig = phase();
    const bool sent = ::write(pipeEnds[1], &fig, sizeof fig) == static_cast<ssize_t>(sizeof fig);
    std::_Exit(sent ? 0 : 1);
  }
  ::close(pipeEnds[1]);
  PhaseFigures fig;
  const bool got = ::read(pipeEnds[0], &fig, sizeof fig) == static_cast<ssize_t>(sizeof fig);
  ::close(pipeEnds[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  if (!got || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "a measuring child failed\n");
    std::exit(2);
  }
  return fig;
}

template <typename Phase>
PhaseFigures inChildren(Phase phase) {
  PhaseFigures best = onceInChild(phase);
  for (int round = 1; round < kRounds; ++round) {
    const PhaseFigures fig = onceInChild(phase);
    best.firstPageSeconds = std::min(best.firstPageSeconds, fig.firstPageSeconds);
    best.lastPageSeconds = std::min(best.lastPageSeconds, fig.lastPageSeconds);
    best.peakKiB = std::max(best.peakKiB, fig.peakKiB);
    best.peakAfterLastKiB = std::max(best.peakAfterLastKiB, fig.peakAfterLastKiB);
  }
  return best;
}

}  // namespace

int main(int argc, char** argv) {
  bench::ScratchFolder folder(argc, argv, "preview");
  bench::startPlatform();
  std::vector<long> counts;
  for (int i = 2; i < argc; ++i) counts.push_back(std::atol(argv[i]));
  if (counts.empty()) counts.assign(std::begin(kDefaultCounts), std::end(kDefaultCounts));

  const Clock::time_point made = Clock::now();
  for (const long count : counts) bench::writeTableByHand("T" + std::to_string(count), count);
  std::printf("print preview against a plain browse of the same table (tables written in %.1f s)\n\n",
              secondsSince(made));
  std::printf("%-7s %9s %9s %10s %7s %10s %11s %7s %8s %7s %11s %7s\n", "driver", "records",
              "browse s", "preview s", "ratio", "browse HWM", "preview HWM", "ratio", "last s",
              "pages", "HWM at last", "ratio");
  for (const bench::DriverUse& driver : {bench::kLocal, bench::kEngine}) {
    long firstPeak = 0;
    for (const long count : counts) {
      const std::string name = "T" + std::to_string(count);
      const PhaseFigures browse = inChildren([&] { return runBrowse(driver, name); });
      const PhaseFigures preview = inChildren([&] { return runPreview(driver, name, count); });
      if (!firstPeak) firstPeak = preview.peakKiB;
      std::printf("%-7s %9ld %9.3f %10.3f %7.2f %10ld %11ld %7.2f %8.2f %7d %11ld %7.2f\n",
                  driver.label, count, browse.firstPageSeconds, preview.firstPageSeconds,
                  preview.firstPageSeconds / browse.firstPageSeconds, browse.peakKiB,
                  preview.peakKiB, static_cast<double>(preview.peakKiB) / browse.peakKiB,
                  preview.lastPageSeconds, preview.pagesFound, preview.peakAfterLastKiB,
                  static_cast<double>(preview.peakAfterLastKiB) / browse.peakKiB);
      if (count != counts.front()) {
        std::printf("%-7s %9s preview peak against the first size: %.2f\n", "", "",
                    static_cast<double>(preview.peakKiB) / firstPeak);
      }
    }
  }
  std::printf("\n(memory in KiB, from /proc/self/status; the ratios are to the plain browse)\n");
  for (const long count : counts) std::remove(("T" + std::to_string(count) + ".DBF").c_str());
  return 0;
}
