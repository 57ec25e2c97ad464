/*
 * Builds the text report of a runtime error and writes it to disk. buildErrorLog fills a LogWriter
 * section by section: application facts and the error's arguments, the stack lines, system facts,
 * routine names, table drivers, open work areas, classes and process memory. It also keeps the
 * description line and the stack lines apart, so the dialog can show them without parsing the text
 * again. ErrorLog::text joins the lines with CR LF, writeErrorLog adds the final byte and replaces
 * the file, and errorLogPath resolves where that file stands.
 */
#include "casement/errors/error_log.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>

#include "casement/casement.h"
#include "casement/errors/error_message.h"
#include "casement/errors/error_sysinfo.h"
#include "os/env.h"
#include "runtime/settings.h"
#include "runtime/symbols.h"
#include "runtime/text.h"
#include "table/driver.h"
#include "table/tables.h"

namespace cas {

namespace {

constexpr const char* kCasementVersion = "QDNZ 16.08";

#if defined(__clang__)
constexpr const char* kCompilerVersion = "Clang " __clang_version__;
#elif defined(__GNUC__)
constexpr const char* kCompilerVersion = "GCC " __VERSION__;
#else
constexpr const char* kCompilerVersion = "C++ compiler";
#endif

// Collects the report's lines section by section.
class LogWriter {
 public:
  // Every section after the first gets one blank line before it, and the underline is as long as
  // the title, e.g. "System" is followed by "======".
  void section(const std::string& title) {
    if (!lines_.empty()) lines_.emplace_back();
    lines_.push_back(title);
    lines_.emplace_back(title.size(), '=');
  }
  void line(std::string text) { lines_.push_back(std::move(text)); }
  // Moves the lines out, so it is meant to be called once, after the last section.
  std::vector<std::string> take() { return std::move(lines_); }

 private:
  std::vector<std::string> lines_;
};

std::string logical(bool b) { return b ? ".T." : ".F."; }

// Whole numbers below 1e15 in magnitude print as integers, e.g. 42.0 gives "42". The bound keeps
// the cast inside long long. Fractions, larger values, NaN and infinity go through %g with 15
// significant digits, e.g. 0.1 gives "0.1".
std::string numberText(double n) {
  if (std::isfinite(n) && n == std::floor(n) && std::fabs(n) < 1e15) {
    return std::to_string(static_cast<long long>(n));
  }
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*g", 15, n);
  return buf;
}

// Lists show only their item count, e.g. "{ 3 items }", and dates follow the runtime's current
// date format setting.
std::string valueText(const rt::Value& v) {
  switch (v.type()) {
    case rt::Type::Nil: return "NIL";
    case rt::Type::Logical: return logical(v.asLogical());
    case rt::Type::Number: return numberText(v.asNumber());
    case rt::Type::Text: return v.asText();
    case rt::Type::Date:
      return rt::formatDate(v.asDate(), rt::settingText(rt::SET_DATEFORMAT));
    case rt::Type::List: return "{ " + std::to_string(v.asList().size()) + " items }";
  }
  return "";
}

std::string twoDigits(int n) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%02d", n);
  return buf;
}

// Elapsed seconds are truncated and held at zero if the clock reads earlier than the start. For
// example, 3725.9 s gives 3725, which prints as "1 hours 2 mins 5 secs " with the trailing blank.
std::string timeFromStart() {
  const double now = std::chrono::duration<double>(
                         std::chrono::system_clock::now().time_since_epoch())
                         .count();
  const double elapsed = now - kitStartTime();
  const long long secs = elapsed > 0 ? static_cast<long long>(elapsed) : 0;
  return std::to_string(secs / 3600) + " hours " + std::to_string(secs / 60 % 60) +
         " mins " + std::to_string(secs % 60) + " secs ";
}

// The local date in the current date format, then the time with two-digit fields, e.g. "…,
// 09:05:07".
std::string occurredAt() {
  const os::Env::LocalTime t = os::Env::current()->localTime();
  return rt::formatDate(rt::makeDate(t.year, t.month, t.day),
                        rt::settingText(rt::SET_DATEFORMAT)) +
         ", " + twoDigits(t.hour) + ":" + twoDigits(t.minute) + ":" + twoDigits(t.second);
}

// 0 when the program file cannot be opened.
unsigned long long programFileSize(const std::string& path) {
  std::uint32_t err = 0;
  const std::unique_ptr<os::File> file =
      os::Env::current()->openFile(path, os::Access::ReadOnly, os::Share::Shared, &err);
  std::uint64_t size = 0;
  // A size that cannot be read also gives 0.
  if (!file || !file->size(&size, &err)) return 0;
  return size;
}

// The description line is passed in rather than rebuilt, so the file and the dialog show the same
// text. Arguments are listed only when the record holds a list, numbered from 1 and right-aligned
// in three places, e.g. "[  1]".
void applicationSection(LogWriter& log, const rt::ErrorRecord& e,
                        const std::string& descriptionLine) {
  log.section("Application");
  const std::string program = os::Env::current()->programPath();
  // The word size of this build of the program.
  log.line("   Path and name: " + program + " (" + std::to_string(sizeof(void*) * 8) +
           " bits)");
  log.line("   Size: " + withThousands(programFileSize(program)) + " bytes");
  log.line(std::string("   Compiler version: ") + kCompilerVersion);
  log.line(std::string("   Casement Version: ") + kCasementVersion);
  log.line("   Windows version: " + operatingSystemVersion());
  log.line("");
  log.line("   Time from start: " + timeFromStart());
  log.line("   Error occurred at: " + occurredAt());
  log.line(descriptionLine);
  if (e.args.isList()) {
    log.line("   Args:");
    const rt::List& args = e.args.asList();
    for (std::size_t i = 0; i < args.size(); ++i) {
      char index[32];
      std::snprintf(index, sizeof index, "%3zu", i + 1);
      log.line(std::string("     [") + index + "] = Type: " + args[i].typeLetter() +
               " Val: " + valueText(args[i]));
    }
  }
}

void stackSection(LogWriter& log, const std::vector<std::string>& stackLines) {
  log.section("Stack Calls");
  for (const auto& l : stackLines) log.line(l);
}

void systemSection(LogWriter& log) {
  log.section("System");
  const SystemFacts facts = readSystemFacts();
  // The name falls back to "unknown", and the clock speed is added, rounded, only when it is above
  // zero.
  std::string cpu = facts.processorName.empty() ? "unknown" : facts.processorName;
  if (facts.processorMhz > 0)
    cpu += " @ " + std::to_string(std::lround(facts.processorMhz)) + " MHz";
  log.line("   CPU: " + cpu);
  // Kilobytes become megabytes by integer division, e.g. 16384000 kB gives "16,000 Mb".
  log.line("   Memory: " + withThousands(facts.memoryTotalKb / 1024) + " Mb");
  log.line("   Free memory: " + withThousands(facts.memoryAvailableKb / 1024) + " Mb");
  log.line("   Running tasks: " + std::to_string(facts.runningTasks));
}

// The runtime keeps no record of routines' parameters and locals, so the
// section names the routines on the stack and no more.
void variablesSection(LogWriter& log, const std::vector<rt::Frame>& stack) {
  log.section("Variables in use");
  // The walk has the same level limit as the stack lines and skips unnamed frames. Only routine
  // names are written.
  for (std::size_t level = 0; level < stack.size() && level < kMaxReportedLevels; ++level)
    if (!stack[level].routine.empty()) log.line("   Routine: " + stack[level].routine);
}

void driversSection(LogWriter& log) {
  log.section("Linked RDDs");
  for (const tbl::Driver* d : tbl::registeredDrivers()) log.line("   " + d->name());
}

void tablesSection(LogWriter& log) {
  log.section("DataBases in use");
  // The current area is marked "=> ". Areas that are not found, and area numbers above 255, are
  // left out.
  const std::uint16_t current = tbl::currentAreaNumber();
  for (const std::uint16_t n : tbl::openAreaNumbers()) {
    tbl::WorkArea* area = tbl::areaAt(n);
    if (area == nullptr || n > 255) continue;
    // The counts start at zero before the area is asked for them.
    std::uint32_t recNo = 0, recCount = 0;
    area->recNo(&recNo);
    area->recCount(&recCount);
    log.line("   " + std::to_string(n) + ": " + (n == current ? "=> " : "   ") +
             area->alias() + "  RddName: " + area->driverName());
    log.line("      RecNo: " + std::to_string(recNo) + "  RecCount: " +
             std::to_string(recCount) + "  BOF: " + logical(area->bof()) +
             "  EOF: " + logical(area->eof()));
    // These two lines are fixed texts for every area.
    log.line("      Indexes in use: none");
    log.line("      Relations in use: none");
  }
}

void classesSection(LogWriter& log) {
  log.section("Classes in use:");
  log.line("   1 ERROR");
}

void memorySection(LogWriter& log) {
  log.section("Memory Analysis");
  std::size_t statics = 0;
  // The count of static variables is summed over every module the runtime lists.
  for (const rt::Module* m : rt::modules()) statics += m->statics.size();
  const ProcessMemory memory = readProcessMemory();
  log.line("   Static variables: " + std::to_string(statics));
  log.line("   Dynamic memory in use: " + withThousands(memory.inUseKb) + " Kb");
  log.line("   Dynamic memory at its highest: " + withThousands(memory.peakKb) + " Kb");
}

}  // namespace

// Every line, the last one included, ends in CR LF, and an empty line becomes "\r\n" alone.
std::string ErrorLog::text() const {
  std::string out;
  for (const auto& l : lines) {
    out += l;
    out += "\r\n";
  }
  return out;
}

// Commas go in from the right, three digits apart. For "1234567", i is 4 and then 1, giving
// "1,234,567". With three digits or fewer, i is never above 0, so nothing is inserted.
std::string withThousands(unsigned long long n) {
  std::string digits = std::to_string(n);
  for (int i = static_cast<int>(digits.size()) - 3; i > 0; i -= 3) digits.insert(i, ",");
  return digits;
}

std::vector<std::string> stackCallLines(const std::vector<rt::Frame>& stack) {
  std::vector<std::string> lines;
  // Unnamed frames count toward the level limit even though they give no line, so fewer lines than
  // levels can result.
  for (std::size_t level = 0; level < stack.size() && level < kMaxReportedLevels; ++level) {
    const rt::Frame& f = stack[level];
    if (f.routine.empty()) continue;
    lines.push_back("   Called from: " + f.module + " => " + f.routine + "( " +
                    std::to_string(f.line) + " )");
  }
  return lines;
}

// The description line is built once here and used both in the Application section and by the
// dialog.
ErrorLog buildErrorLog(const rt::ErrorRecord& e, const std::vector<rt::Frame>& stack) {
  ErrorLog report;
  report.descriptionLine = "   Error description: " + errorMessage(e);
  report.stackLines = stackCallLines(stack);
  LogWriter log;
  applicationSection(log, e, report.descriptionLine);
  stackSection(log, report.stackLines);
  systemSection(log);
  variablesSection(log, stack);
  driversSection(log);
  tablesSection(log);
  classesSection(log);
  memorySection(log);
  report.lines = log.take();
  return report;
}

bool writeErrorLog(const std::string& text) {
  std::uint32_t err = 0;
  std::unique_ptr<os::File> file = os::Env::current()->createFile(kErrorLogName, &err);
  // The marker byte is written after the text's last CR LF.
  const std::string bytes = text + '\x1A';
  std::size_t put = 0;
  // A short write counts as a failure as well as a failed create or write call.
  if (file && file->writeAt(0, bytes.data(), bytes.size(), &put, &err) && put == bytes.size())
    return true;
  // The run goes on and the dialog shows the report all the same, but the
  // missing log is said where an unattended run is read (a log that is a
  // symbolic link, for one, is never written through).
  std::fprintf(stderr, "%s was not written (OS error %u); the error dialog shows the report\n",
               kErrorLogName, static_cast<unsigned>(err));
  std::fflush(stderr);
  return false;
}

std::string errorLogPath() {
  os::Env* env = os::Env::current();
  const std::string onDisk = env->findFile(kErrorLogName);
  // When no file of that name is found on disk, the bare name is made absolute, so a path is
  // returned even when the file does not exist.
  return env->fullPath(onDisk.empty() ? kErrorLogName : onDisk);
}

}  // namespace cas
