// The kit's modules as the platform knows them: their name tables, the
// init and exit procedures, GETPROCADD and TACTIVEX, and the platform hooks
// the kit installs (start procedure, OLE, unrecoverable errors).
//
// Every kit module's table opens with the same four public entries
// (DIVERTCONSTRUCTORCALL deferred, GETPROCADD, TACTIVEX, ERRORSYS). The
// modules register in an order that runs the init procedures as INITTIME$,
// GDIPLUSSTART$ and the exit procedures as EXIT_TWINDOW$, CHMEXIT$,
// EXITIMAGE$, GDIPLUSEND$, EXITTREEITEM$.
#include <QApplication>
#include <QMessageBox>
#include <QWidget>
#include <chrono>
#include <cstdio>
#include <optional>

#include "casement/automation.h"
#include "casement/casement.h"
#include "casement/text_codec.h"
#include "runtime/error.h"
#include "runtime/platform.h"
#include "runtime/symbols.h"

namespace cas {
namespace {

std::optional<double>& keptStartTime() {
  static std::optional<double> t;
  return t;
}

// INITTIME$: keeps the time of the start for the error report.
rt::Value initTime(const rt::Args&) {
  using namespace std::chrono;
  keptStartTime() = duration<double>(system_clock::now().time_since_epoch()).count();
  return {};
}

// GDIPLUSSTART$ / GDIPLUSEND$: the kit draws with Qt, whose paint engine
// comes and goes with the application object; there is no graphics
// library to start or shut down here.
rt::Value gdiPlusStart(const rt::Args&) { return {}; }
rt::Value gdiPlusEnd(const rt::Args&) { return {}; }

// EXIT_TWINDOW$: closes the kit's windows still open.
rt::Value exitWindows(const rt::Args&) {
  if (qobject_cast<QApplication*>(QCoreApplication::instance())) {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (w->isVisible()) w->close();
    }
  }
  return {};
}

// CHMEXIT$, EXITIMAGE$, EXITTREEITEM$: the compiled help viewer, the image
// cache and the tree-item registry they release have no counterpart in
// this kit; nothing is held, so nothing is released.
rt::Value chmExit(const rt::Args&) { return {}; }
rt::Value exitImage(const rt::Args&) { return {}; }
rt::Value exitTreeItem(const rt::Args&) { return {}; }

constexpr std::uint16_t kInit = rt::FS_INIT | rt::FS_LOCAL;
constexpr std::uint16_t kExit = rt::FS_EXIT | rt::FS_LOCAL;

#define CAS_TABLE_HEAD                                                       \
  {"DIVERTCONSTRUCTORCALL", rt::FS_PUBLIC | rt::FS_DEFERRED, nullptr, nullptr}, \
      {"GETPROCADD", rt::FS_PUBLIC, &GETPROCADD, nullptr},                   \
      {"TACTIVEX", rt::FS_PUBLIC, &TACTIVEX, nullptr},                       \
      {"ERRORSYS", rt::FS_PUBLIC, &ERRORSYS, nullptr}

rt::Symbol windowTable[] = {
    CAS_TABLE_HEAD,
    {"MSGINFO", rt::FS_PUBLIC | rt::FS_LOCAL, &MSGINFO, nullptr},
    {"BROWSE", rt::FS_PUBLIC | rt::FS_LOCAL, &BROWSE, nullptr},
    {"INITTIME$", kInit, &initTime, nullptr},
    {"EXIT_TWINDOW$", kExit, &exitWindows, nullptr},
};
rt::Symbol helpTable[] = {CAS_TABLE_HEAD, {"CHMEXIT$", kExit, &chmExit, nullptr}};
rt::Symbol imageTable[] = {CAS_TABLE_HEAD, {"EXITIMAGE$", kExit, &exitImage, nullptr}};
rt::Symbol graphicsTable[] = {
    CAS_TABLE_HEAD,
    {"GDIPLUSSTART$", kInit, &gdiPlusStart, nullptr},
    {"GDIPLUSEND$", kExit, &gdiPlusEnd, nullptr},
};
rt::Symbol treeTable[] = {CAS_TABLE_HEAD, {"EXITTREEITEM$", kExit, &exitTreeItem, nullptr}};
rt::Symbol errorTable[] = {
    {"DIVERTCONSTRUCTORCALL", rt::FS_PUBLIC | rt::FS_DEFERRED, nullptr, nullptr},
    {"GETPROCADD", rt::FS_PUBLIC, &GETPROCADD, nullptr},
    {"TACTIVEX", rt::FS_PUBLIC, &TACTIVEX, nullptr},
    {"ERRORSYS", rt::FS_PUBLIC | rt::FS_LOCAL, &ERRORSYS, nullptr},
    {"ERRORDIALOG", rt::FS_PUBLIC | rt::FS_LOCAL, &ERRORDIALOG, nullptr},
};
rt::Symbol libraryTable[] = {
    {"GETPROCADD", rt::FS_PUBLIC | rt::FS_LOCAL, &GETPROCADD, nullptr},
    {"TACTIVEX", rt::FS_PUBLIC | rt::FS_LOCAL, &TACTIVEX, nullptr},
};

#undef CAS_TABLE_HEAD

template <std::size_t N>
void registerTable(rt::Symbol (&table)[N], const char* name) {
  rt::registerModule(table, static_cast<std::uint16_t>(N), name, rt::kModuleFormatVersion, 0);
}

// Unrecoverable errors: always on standard error (unattended runs read
// it there); in an interactive run with a display also in a message box
// without owner. Automated runs show no box, which nobody would answer.
void notifyUnrecoverable(const std::string& caption, const std::string& text) {
  std::fprintf(stderr, "%s%s\n", caption.c_str(), text.c_str());
  std::fflush(stderr);
  if (uiMode() != UiMode::Interactive || !guiAvailable()) return;
  ensureApplication();
  QMessageBox box(QMessageBox::Critical, decodeWindows1252(caption), decodeWindows1252(text),
                  QMessageBox::Ok);
  box.setTextFormat(Qt::PlainText);
  box.exec();
}

}  // namespace

double kitStartTime() { return keptStartTime().value_or(rt::runStartTime()); }

rt::Value GETPROCADD(const rt::Args& args) {
  // The description of a call into a library function: the library, the
  // function and the arguments it would get. Nothing is loaded or called.
  if (!rt::arg(args, 0).isText() || !rt::arg(args, 1).isText()) return {};
  return rt::Value(rt::List(args.begin(), args.end()));
}

rt::Value TACTIVEX(const rt::Args&) {
  // ActiveX controls do not exist on this system: no container is made.
  return {};
}

void registerKitModules() {
  registerTable(windowTable, "TWINDOW");
  registerTable(helpTable, "CHM");
  registerTable(imageTable, "IMAGE");
  registerTable(graphicsTable, "GDIPLUS");
  registerTable(treeTable, "TTREEITEM");
  registerTable(errorTable, "ERRORSYS");
  registerTable(libraryTable, "GETPROCADD");

  rt::PlatformHooks& hooks = rt::platformHooks();
  hooks.startProcedure = [] {
    configureAutomation();  // the platform has read its switches by now
    // Every run shows dialogs: one that cannot says so before it starts.
    ensureApplication();
    rt::callByName("ERRORSYS", {});
  };
  // OLE automation has no counterpart on Linux: the thread needs no set-up
  // and has nothing to release.
  hooks.oleInitialize = [] {};
  hooks.oleUninitialize = [] {};
  rt::setUnrecoverableNotifier(&notifyUnrecoverable);
}

}  // namespace cas
