// MAIN run against the real runtime and table layer, with an in-memory
// table driver standing in for the drivers and recording doubles in place
// of the engine options and the GUI kit's dialogs. Every call MAIN makes
// through its name table is recorded with MAIN's line at that moment.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "runtime/callstack.h"
#include "runtime/error.h"
#include "runtime/memvars.h"
#include "runtime/settings.h"
#include "runtime/symbols.h"
#include "support/case_name.h"
#include "support/in_temp_folder.h"
#include "table/driver.h"
#include "table/tables.h"
#include "zern/zern.h"

namespace {

using rt::Args;
using rt::Value;
using zern::Entry;

// ---------------------------------------------------------------------------
// In-memory tables: one "disk" keyed by the upper-case base name of the file.

struct MemTable {
  // Field definitions as defineFields set them. Each record holds one Value per field, in field
  // order.
  std::vector<tbl::Field> fields;
  std::vector<std::vector<Value>> records;
};

// The shared disk. Each key is a base name made by tableKey, so a later open sees what an earlier
// create and its appends left there.
std::map<std::string, MemTable> gDisk;
// A test sets this to make open return false for that base name without raising anything.
std::string gFailOpen;           // base name whose open fails quietly
// A test sets a field name here to make the driver refuse putValue or getValue for that field.
std::string gFailPut, gFailGet;  // field whose store / read the driver refuses

// Cuts the folder at the last slash or backslash and everything from the first dot, then
// upper-cases the rest: "C:\x\teste2.dbf" gives TESTE2. With no separator, npos + 1 wraps to 0 and
// the whole name is kept.
std::string tableKey(const std::string& fileName) {
  std::string base = fileName.substr(fileName.find_last_of("/\\") + 1);
  base = base.substr(0, base.find('.'));
  for (char& c : base) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return base;
}

class MemArea : public tbl::WorkArea {
 public:
  using WorkArea::WorkArea;

  // Keeps each row's name, the first letter of its type ('C' when the type is empty) and its
  // width. Decimals are dropped.
  bool defineFields(const std::vector<tbl::FieldRow>& rows) override {
    fields_.clear();
    for (const auto& r : rows) {
      tbl::Field f;
      f.name = r.name;
      f.typeLetter = r.type.empty() ? 'C' : r.type[0];
      f.width = static_cast<std::uint16_t>(r.width);
      fields_.push_back(f);
    }
    return true;
  }
  bool create(const tbl::CreateInfo& info) override {
    // Replaces any table of the same base name with the defined fields and no records.
    gDisk[tableKey(info.fileName)] = MemTable{fields_, {}};
    std::ofstream(info.fileName).put('\0');  // so FILE sees it on the next run
    return true;
  }
  bool open(const tbl::OpenInfo& info) override {
    const std::string key = tableKey(info.fileName);
    // Fails silently when the name is gFailOpen or nothing was created under it, leaving the table
    // layer to decide what to report.
    if (key == gFailOpen || !gDisk.count(key)) return false;
    table_ = &gDisk[key];
    fields_ = table_->fields;
    pos_ = 1;
    // The alias is bound last, after the table and fields are set, and its result becomes the
    // open's result.
    return bindAlias(info.alias);
  }
  bool close() override {
    table_ = nullptr;
    return true;
  }
  bool goTop() override { return goTo(1); }
  bool goBottom() override { return goTo(count()); }
  // Never moves above record 1. Going past the last record lands on the end position through goTo.
  bool skip(long n) override { return goTo(static_cast<std::uint32_t>(std::max<long>(1, pos_ + n))); }
  bool goTo(std::uint32_t r) override {
    // Any number outside 1 to count(), 0 included, moves to the end position count() + 1, which
    // eof() reports. With 3 records, goTo(9) sets pos_ to 4.
    pos_ = (r >= 1 && r <= count()) ? r : count() + 1;
    return true;
  }
  bool recNo(std::uint32_t* out) override { return *out = pos_, true; }
  bool recCount(std::uint32_t* out) override { return *out = count(), true; }
  bool orderPos(std::uint32_t* out) override { return recNo(out); }
  bool bof() const override { return false; }
  bool eof() const override { return pos_ > count(); }
  bool append(bool) override {
    std::vector<Value> blank;
    // A blank record holds a text of spaces as wide as each field, and it becomes the current
    // record.
    for (const auto& f : fields_) blank.emplace_back(std::string(f.width, ' '));
    table_->records.push_back(blank);
    pos_ = count();
    return true;
  }
  bool getValue(std::uint16_t ordinal, Value* out) override {
    // Refuses the field named in gFailGet, and any read at the end position, where there is no
    // record to index.
    if (field(ordinal).name == gFailGet || eof()) return false;
    *out = table_->records[pos_ - 1][ordinal - 1];
    return true;
  }
  bool putValue(std::uint16_t ordinal, const Value& value) override {
    if (field(ordinal).name == gFailPut || eof()) return false;
    std::string text = value.asText();
    // The stored text is cut or padded to the field width: "7" in a width-3 field becomes "7  ".
    text.resize(field(ordinal).width, ' ');
    table_->records[pos_ - 1][ordinal - 1] = Value(text);
    return true;
  }
  bool deleteRecord() override { return true; }
  bool deleted(bool* out) override { return *out = false, true; }
  bool pack() override { return true; }
  bool lock(tbl::LockKind, std::uint32_t) override { return true; }
  bool unlock(std::uint32_t) override { return true; }

 private:
  // Reads through table_, so it needs an open table.
  std::uint32_t count() const { return static_cast<std::uint32_t>(table_->records.size()); }
  MemTable* table_ = nullptr;
  std::uint32_t pos_ = 1;
};

class MemDriver : public tbl::Driver {
 public:
  using Driver::Driver;
  // Each area it makes is a MemArea tied back to this driver.
  std::unique_ptr<tbl::WorkArea> newArea() override { return std::make_unique<MemArea>(this); }
};

// ---------------------------------------------------------------------------
// Recording of MAIN's calls through its name table.

std::string show(const Value& v) {
  // Renders a value in the trace notation: NIL, .T./.F., numbers through %g, text in double
  // quotes, dates as D, and lists in braces separated by commas.
  switch (v.type()) {
    case rt::Type::Nil: return "NIL";
    case rt::Type::Logical: return v.asLogical() ? ".T." : ".F.";
    case rt::Type::Number: {
      char buf[32];
      // %g prints whole numbers without a decimal point, so 1000 shows as 1000 and 3 as 3.
      std::snprintf(buf, sizeof buf, "%g", v.asNumber());
      return buf;
    }
    case rt::Type::Text: return '"' + v.asText() + '"';
    case rt::Type::Date: return "D";
    case rt::Type::List: {
      std::string s = "{";
      for (const auto& item : v.asList()) s += (s.size() > 1 ? "," : "") + show(item);
      return s + "}";
    }
  }
  return "?";
}

struct Call {
  Entry entry;
  Args args;
  int line;  // MAIN's line when the call was made
  std::string text() const {
    // Gives NAME(args)@line, the exact form of the expected traces.
    std::string s = zern::nameTable()[entry].name;
    s += "(";
    for (std::size_t i = 0; i < args.size(); ++i) s += (i ? "," : "") + show(args[i]);
    return s + ")@" + std::to_string(line);
  }
};

// Returns the line of the first MAIN frame in the stack, or -1 when MAIN is not on it.
int mainLineIn(const std::vector<rt::Frame>& stack) {
  for (const rt::Frame& f : stack)
    if (f.routine == "MAIN") return f.line;
  return -1;
}

int mainLine() { return mainLineIn(rt::callStack()); }

// Entries whose routines belong to the engine drivers, the local drivers
// and the GUI kit: recorded and answered with an empty value.
const std::set<int> kDoubled = {
    zern::E_GETPROCADD, zern::E_TACTIVEX,      zern::E_ERRORSYS,        zern::E_DBFCDX,
    zern::E_DBFFPT,     zern::E_ADS,           zern::E_ADSKEYNO,        zern::E_ADSKEYCOUNT,
    zern::E_ADSGETRELKEYPOS, zern::E_ADSSETRELKEYPOS, zern::E_ADSSETFILETYPE,
    zern::E_ADSLOCKING, zern::E_ADSSETSERVERTYPE, zern::E_MSGINFO,     zern::E_BROWSE,
};

// Sits between MAIN and its routines. Each rerouted entry lands in dispatch, is recorded, and is
// then passed to the saved routine, or answered NIL when it is in kDoubled.
struct Recorder {
  std::vector<Call> calls;
  // The original routine of each rerouted entry, and null for entries left alone.
  std::array<rt::Routine, zern::kEntryCount> saved{};
  // How many calls each entry has had so far. This is the 1-based occurrence that failAt is
  // compared with.
  std::array<int, zern::kEntryCount> count{};
  // Entry and occurrence at which dispatch raises instead of calling. kEntryCount as the entry
  // matches no call.
  std::pair<Entry, int> failAt{zern::kEntryCount, 0};  // entry, occurrence
  std::function<void(Entry)> onCall;

  Value dispatch(Entry e, const Args& args) {
    // Each call is recorded before anything runs, with MAIN's line at that moment, so a call that
    // fails is still in the trace.
    calls.push_back({e, args, mainLine()});
    ++count[e];
    // onCall runs before the routine does, so it sees the state the call is about to act on.
    if (onCall) onCall(e);
    // On the chosen occurrence, an error named after the entry replaces the call and NIL is
    // returned. The fixture's handler then requests quit, so MAIN ends at that step.
    if (failAt == std::make_pair(e, count[e])) {
      rt::ErrorRecord err = rt::newError(rt::EG_ARG, 1, "TEST", zern::nameTable()[e].name);
      rt::raise(err);
      return {};
    }
    return kDoubled.count(e) ? Value() : saved[e](args);
  }

  // Skips entries listed in skip, such as the fill calls, which are checked on their own.
  std::vector<std::string> trace(const std::set<int>& skip = {}) const {
    std::vector<std::string> out;
    for (const Call& c : calls)
      if (!skip.count(c.entry)) out.push_back(c.text());
    return out;
  }
};

// Points at the fixture's recorder between SetUp and TearDown. The trampolines go through it.
Recorder* gRecorder = nullptr;

// One plain function per entry number, because a name-table routine has no parameter to carry
// which entry it stands for.
template <std::size_t I>
Value trampoline(const Args& args) {
  return gRecorder->dispatch(static_cast<Entry>(I), args);
}

template <std::size_t... I>
constexpr std::array<rt::Routine, sizeof...(I)> makeTrampolines(std::index_sequence<I...>) {
  return {&trampoline<I>...};
}
// Built at compile time: kTrampolines[i] forwards to dispatch with entry i.
constexpr auto kTrampolines = makeTrampolines(std::make_index_sequence<zern::kEntryCount>{});

const std::string kLocalText = "A seguir ser\xC3\xA1 mostrado o browse com o RDD DBFCDX";
const std::string kEngineText = "A seguir ser\xC3\xA1 mostrado o browse com o RDD ADSCDX";
const std::string kCaption = "Aten\xC3\xA7\xC3\xA3o";
// Each of these is called 999 times per table fill. They are kept out of the main trace and
// checked apart.
const std::set<int> kFill = {zern::E_DBAPPEND, zern::E_STRZERO, zern::E_REPLICATE};

class MainRoutine : public ::testing::Test {
 protected:
  // Resets the shared state and registers in-memory drivers under the three driver names MAIN
  // uses. It then installs the table layer and MAIN's module and reroutes the name table through
  // the recorder.
  void SetUp() override {
    gDisk.clear();
    gFailOpen = gFailPut = gFailGet = "";
    rt::resetSymbolsForTests();
    tbl::resetDriversForTests();
    rt::resetSettings();
    rt::clearRequests();
    for (const char* name : {"DBFCDX", "ADS", "ADSCDX"}) {
      tbl::addDriverFactory(name, [name] { return std::make_unique<MemDriver>(name); });
      tbl::registerDriver(name);
    }
    tbl::installTableLayer();
    zern::registerModule();

    gRecorder = &rec_;
    rt::Symbol* table = zern::nameTable();
    for (std::size_t i = 0; i < zern::kEntryCount; ++i) {
      // Entries with no routine stay as they are, and MAIN and INITSTATICS keep running directly,
      // outside the trace.
      if (!table[i].routine || i == zern::E_MAIN || i == zern::E_INITSTATICS) continue;
      rec_.saved[i] = table[i].routine;
      table[i].routine = kTrampolines[i];
      // A linked symbol that holds the same routine is rerouted too, so calls that reach the entry
      // through the link are also recorded.
      if (table[i].link && table[i].link->routine == rec_.saved[i])
        table[i].link->routine = kTrampolines[i];
    }
    // Keeps each error together with the call stack at that moment, then requests quit so MAIN
    // stops at the failing step.
    oldHandler_ = rt::installErrorHandler([this](rt::ErrorRecord& e) {
      errors_.push_back(e);
      stacks_.push_back(rt::callStack());
      rt::requestQuit();
      return Value();
    });
  }

  void TearDown() override {
    rt::Symbol* table = zern::nameTable();
    // Puts back only the routines that SetUp replaced.
    for (std::size_t i = 0; i < zern::kEntryCount; ++i)
      if (rec_.saved[i]) table[i].routine = rec_.saved[i];
    gRecorder = nullptr;
    rt::installErrorHandler(oldHandler_);
    rt::clearRequests();
    tbl::resetDriversForTests();
    rt::resetSymbolsForTests();
    rt::resetSettings();
  }

  // Runs MAIN as the platform does; true when it returned, false when a
  // quit request ended it.
  bool runMain() {
    try {
      // Calls MAIN through its module and entry as the platform would. A quit request surfaces as
      // QuitRun.
      Value result = rt::callEntry(*zern::module(), zern::nameTable()[zern::E_MAIN], {});
      EXPECT_TRUE(result.isNil());
      return true;
    } catch (const rt::QuitRun&) {
      return false;
    }
  }

  // A table as a run before this one left it, with its file present.
  void presentTable(const std::string& base, int records) {
    MemTable t;
    // The same two character fields MAIN creates: CODIGO of width 3 and DESCRICAO of width 30.
    t.fields = {tbl::Field{"CODIGO", tbl::FieldKind::Character, 'C', 3},
                tbl::Field{"DESCRICAO", tbl::FieldKind::Character, 'C', 30}};
    for (int i = 0; i < records; ++i) t.records.push_back({Value("abc"), Value("x")});
    gDisk[base] = t;
    // The file goes in the temporary current folder, so MAIN's FILE check finds it.
    std::ofstream(base + ".DBF").put('\0');
  }

  testsupport::InTempFolder here_;  // the current folder while the test runs
  Recorder rec_;
  rt::ErrorHandler oldHandler_;
  std::vector<rt::ErrorRecord> errors_;
  std::vector<std::vector<rt::Frame>> stacks_;
};

// The settings phase, with MAIN's line for each call. Every run that gets past it starts its trace
// this way.
const std::vector<std::string> kSettingsTrace = {
    "__SETCENTURY()@6",           "SET(4,\"dd/mm/yy\")@6",  "__SETCENTURY(\"on\")@7",
    "SET(5,1960)@8",              "SET(11,\"on\")@9",       "SET(8,\"off\")@10",
    "SETHANDLECOUNT(155)@11",     "SET(45,\"off\")@13",     "SET(44,\"on\")@14",
    "RDDREGISTER(\"ADS\",1)@21",  "ADSSETFILETYPE(2)@22",   "ADSLOCKING(.T.)@23",
    "SET(41,33)@24",              "SET(44,.T.)@25",         "ADSSETSERVERTYPE(1)@26",
};

std::vector<std::string> concat(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The structure list MAIN passes to both creates, as show renders it.
const std::string kStructure = "{{\"CODIGO\",\"C\",3,0},{\"DESCRICAO\",\"C\",30,0}}";

TEST_F(MainRoutine, FirstRunCreatesFillsAnnouncesBrowsesAndClosesBothTables) {
  std::vector<std::string> seen;  // what each dialog found current
  rec_.onCall = [&](Entry e) {
    if (e == zern::E_MSGINFO)
      seen.push_back("N=" + show(rt::readVariable("N")));
    if (e == zern::E_BROWSE && tbl::currentArea())
      seen.push_back("browse " + tbl::currentArea()->alias());
  };
  // TRUENAME is called through the saved routine, so this call isn't recorded. The expected open
  // path is that folder, a backslash, then TESTE2.
  const std::string openFile = rec_.saved[zern::E_TRUENAME]({"."}).asText() + "\\TESTE2";
  ASSERT_TRUE(runMain());

  EXPECT_EQ(rec_.trace(kFill),
            concat(kSettingsTrace,
                   {"RDDSETDEFAULT(\"DBFCDX\")@28", "FILE(\"TESTE1.DBF\")@30",
                    "DBCREATE(\"TESTE1.DBF\"," + kStructure + ",\"DBFCDX\")@31",
                    "DBUSEAREA(.T.,NIL,\"TESTE1\",NIL,.F.,.F.,NIL,NIL)@32",
                    "MSGINFO(\"" + kLocalText + "\",\"" + kCaption + "\")@42",
                    "DBGOTOP()@44", "BROWSE()@45", "DBCLOSEAREA()@46",
                    "RDDSETDEFAULT(\"ADS\")@48", "FILE(\"TESTE2.DBF\")@50",
                    "DBCREATE(\"TESTE2.DBF\"," + kStructure + ",\"ADSCDX\")@51",
                    "TRUENAME(\".\")@53",
                    "DBUSEAREA(.T.,\"ADSCDX\",\"" + openFile + "\",\"TESTE2\",.F.,.F.,NIL,NIL)@53",
                    "MSGINFO(\"" + kEngineText + "\",\"" + kCaption + "\")@64",
                    "DBGOTOP()@66", "BROWSE()@67", "DBCLOSEAREA()@68"}));
  // N is 1000 at both boxes, one past the 999 records appended.
  EXPECT_EQ(seen, (std::vector<std::string>{"N=1000", "browse TESTE1", "N=1000", "browse TESTE2"}));

  // A new structure list for each create.
  std::vector<Value> structures;
  for (const Call& c : rec_.calls)
    if (c.entry == zern::E_DBCREATE) structures.push_back(c.args[1]);
  ASSERT_EQ(structures.size(), 2u);
  EXPECT_FALSE(structures[0] == structures[1]);

  // The fills: append, STRZERO(N,3,0), REPLICATE(what the table gave back,10).
  std::vector<std::string> expectedFill;
  for (int line : {34, 55})
    for (int n = 1; n <= 999; ++n) {
      char code[4];
      std::snprintf(code, sizeof code, "%03d", n);
      expectedFill.push_back("DBAPPEND()@" + std::to_string(line));
      expectedFill.push_back("STRZERO(" + std::to_string(n) + ",3,0)@" + std::to_string(line + 1));
      // REPLICATE gets the code as the table stored it: n = 7 gives "007", and ten copies of it
      // fill the 30-wide field.
      expectedFill.push_back("REPLICATE(\"" + std::string(code) + "\",10)@" + std::to_string(line + 2));
    }
  std::vector<std::string> actualFill;
  for (const Call& c : rec_.calls)
    if (kFill.count(c.entry)) actualFill.push_back(c.text());
  EXPECT_EQ(actualFill, expectedFill);

  for (const char* base : {"TESTE1", "TESTE2"}) {
    SCOPED_TRACE(base);
    const MemTable& t = gDisk.at(base);
    ASSERT_EQ(t.records.size(), 999u);
    EXPECT_EQ(t.records[0][0].asText(), "001");
    // Ten copies of "001" fill DESCRICAO's 30 characters exactly.
    EXPECT_EQ(t.records[0][1].asText(), "001001001001001001001001001001");
    EXPECT_EQ(t.records[998][0].asText(), "999");
    EXPECT_EQ(t.records[998][1].asText(), "999999999999999999999999999999");
  }
  EXPECT_FALSE(rt::variableExists("N"));  // released with MAIN's run
  EXPECT_TRUE(tbl::openAreaNumbers().empty());
  EXPECT_TRUE(errors_.empty());
}

TEST_F(MainRoutine, SecondRunOnlyOpensAndNeverCreatesTheCounter) {
  presentTable("TESTE1", 5);
  presentTable("TESTE2", 0);
  bool counterSeen = false;
  // Any call made while N exists sets the flag.
  rec_.onCall = [&](Entry) { counterSeen |= rt::variableExists("N"); };
  const std::string openFile = rec_.saved[zern::E_TRUENAME]({"."}).asText() + "\\TESTE2";
  ASSERT_TRUE(runMain());

  // Without creates, both opens move to other lines of MAIN: 39 for TESTE1 and 61 for TESTE2.
  EXPECT_EQ(rec_.trace(),
            concat(kSettingsTrace,
                   {"RDDSETDEFAULT(\"DBFCDX\")@28", "FILE(\"TESTE1.DBF\")@30",
                    "DBUSEAREA(.T.,NIL,\"TESTE1\",NIL,.F.,.F.,NIL,NIL)@39",
                    "MSGINFO(\"" + kLocalText + "\",\"" + kCaption + "\")@42",
                    "DBGOTOP()@44", "BROWSE()@45", "DBCLOSEAREA()@46",
                    "RDDSETDEFAULT(\"ADS\")@48", "FILE(\"TESTE2.DBF\")@50", "TRUENAME(\".\")@61",
                    "DBUSEAREA(.T.,\"ADSCDX\",\"" + openFile + "\",\"TESTE2\",.F.,.F.,NIL,NIL)@61",
                    "MSGINFO(\"" + kEngineText + "\",\"" + kCaption + "\")@64",
                    "DBGOTOP()@66", "BROWSE()@67", "DBCLOSEAREA()@68"}));
  EXPECT_FALSE(counterSeen);
  EXPECT_EQ(gDisk.at("TESTE1").records.size(), 5u);
  EXPECT_EQ(gDisk.at("TESTE1").records[0][0].asText(), "abc");
  // TESTE2 was present but empty and stays empty, because no fill runs.
  EXPECT_TRUE(gDisk.at("TESTE2").records.empty());
}

TEST_F(MainRoutine, OnlyTheMissingTableIsCreatedAndTheCounterStartsAtOne) {
  presentTable("TESTE1", 2);
  std::vector<std::string> counter;
  rec_.onCall = [&](Entry e) {
    // Samples N at each box and at the first STRZERO. At the first box it gives none, since TESTE1
    // existed; it gives 1 when TESTE2's fill starts and 1000 at the second box.
    if (e == zern::E_MSGINFO || (e == zern::E_STRZERO && rec_.count[e] == 1))
      counter.push_back(rt::variableExists("N") ? show(rt::readVariable("N")) : "none");
  };
  ASSERT_TRUE(runMain());
  EXPECT_EQ(counter, (std::vector<std::string>{"none", "1", "1000"}));
  EXPECT_EQ(gDisk.at("TESTE1").records.size(), 2u);
  EXPECT_EQ(gDisk.at("TESTE2").records.size(), 999u);
  EXPECT_EQ(rec_.count[zern::E_DBCREATE], 1);
}

// The settings phase, seen by a listener: a Before/After pair per change,
// in MAIN's order, and the values the phase leaves.
TEST_F(MainRoutine, SettingsPhaseChangesTheSettingsInOrder) {
  std::vector<std::string> changes;
  std::vector<std::string> formats;
  // Records each notification as the id plus B or A, and the date format text after each change of
  // it.
  int handle = rt::addSetListener([&](int id, rt::SetPhase phase) {
    changes.push_back(std::to_string(id) + (phase == rt::SetPhase::Before ? "B" : "A"));
    if (id == rt::SET_DATEFORMAT && phase == rt::SetPhase::After)
      formats.push_back(rt::settingText(rt::SET_DATEFORMAT));
  });
  // The local pass's first step ends the run, right after the settings.
  rec_.onCall = [](Entry e) {
    // Quitting at the first RDDSETDEFAULT limits the run to the settings phase.
    if (e == zern::E_RDDSETDEFAULT) rt::requestQuit();
  };
  EXPECT_FALSE(runMain());
  rt::removeSetListener(handle);

  EXPECT_EQ(changes, (std::vector<std::string>{"4B", "4A", "4B", "4A", "5B", "5A", "11B", "11A",
                                               "8B", "8A", "45B", "45A", "44B", "44A", "41B",
                                               "41A", "44B", "44A"}));
  EXPECT_EQ(formats, (std::vector<std::string>{"dd/mm/yy", "DD/MM/YYYY"}));
  EXPECT_EQ(rt::settingText(rt::SET_DATEFORMAT), "DD/MM/YYYY");
  EXPECT_TRUE(rt::century());
  EXPECT_EQ(rt::settingNumber(rt::SET_EPOCH), 1960);
  EXPECT_TRUE(rt::settingLogical(rt::SET_DELETED));
  EXPECT_FALSE(rt::settingLogical(rt::SET_EXCLUSIVE));
  EXPECT_FALSE(rt::settingLogical(rt::SET_AUTOPEN));
  EXPECT_TRUE(rt::settingLogical(rt::SET_OPTIMIZE));
  EXPECT_EQ(rt::settingNumber(rt::SET_MBLOCKSIZE), 33);
  // MAIN ended where it stood: nothing after the default-driver step.
  EXPECT_EQ(rec_.trace(), concat(kSettingsTrace, {"RDDSETDEFAULT(\"DBFCDX\")@28"}));
}

// With the four-digit year already on, the first step picks the long format.
TEST_F(MainRoutine, FirstStepFollowsTheCenturySwitch) {
  // Turns four-digit years on before MAIN starts. The quit at the first SET stops the run right
  // after that call.
  rt::__SETCENTURY({true});
  rec_.onCall = [](Entry e) {
    if (e == zern::E_SET) rt::requestQuit();
  };
  EXPECT_FALSE(runMain());
  EXPECT_EQ(rec_.trace(), (std::vector<std::string>{"__SETCENTURY()@6", "SET(4,\"dd/mm/yyyy\")@6"}));
}

// A case's test name: what PrintTo shows of it, as a valid name.
struct PrintedName {
  template <class Case>
  std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
    // Turns the case's printed form, from the PrintTo overloads below, into a valid test name.
    return testsupport::caseName(::testing::PrintToString(info.param));
  }
};

// A failure at a step reaches the handler with MAIN's frame at that step's
// line; the handler's quit ends MAIN there.
struct FailCase {
  // The entry to fail, its 1-based occurrence, whether both tables exist beforehand, and MAIN's
  // line expected in the report.
  Entry entry;
  int occurrence;
  bool filesPresent;
  int line;
};

// Prints the step, its occurrence and the expected line, which PrintedName then turns into the
// case name.
void PrintTo(const FailCase& c, std::ostream* os) {
  *os << zern::nameTable()[c.entry].name << " #" << c.occurrence
      << (c.filesPresent ? " (files present)" : "") << " -> line " << c.line;
}

class MainStepLines : public MainRoutine, public ::testing::WithParamInterface<FailCase> {};

TEST_P(MainStepLines, FailureReportsTheStepLine) {
  const FailCase c = GetParam();
  if (c.filesPresent) {
    presentTable("TESTE1", 1);
    presentTable("TESTE2", 1);
  }
  rec_.failAt = {c.entry, c.occurrence};
  EXPECT_FALSE(runMain());
  ASSERT_EQ(stacks_.size(), 1u);
  const std::vector<rt::Frame>& stack = stacks_[0];
  // The innermost frame comes first: stack[0] is the failing routine, and stack[1] must be MAIN.
  ASSERT_GE(stack.size(), 2u);
  EXPECT_EQ(stack[0].routine, zern::nameTable()[c.entry].name);
  EXPECT_EQ(stack[1].routine, "MAIN");
  EXPECT_EQ(stack[1].module, "ZERN");
  EXPECT_EQ(stack[1].line, c.line);
  // Nothing ran after the failing call.
  EXPECT_EQ(rec_.calls.back().entry, c.entry);
  // N doesn't survive MAIN ending early.
  EXPECT_FALSE(rt::variableExists("N"));
}

INSTANTIATE_TEST_SUITE_P(
    Steps, MainStepLines,
    ::testing::Values(
        FailCase{zern::E_SETCENTURY, 1, false, 6}, FailCase{zern::E_SET, 1, false, 6},
        FailCase{zern::E_SETCENTURY, 2, false, 7}, FailCase{zern::E_SET, 2, false, 8},
        FailCase{zern::E_SET, 3, false, 9}, FailCase{zern::E_SET, 4, false, 10},
        FailCase{zern::E_SETHANDLECOUNT, 1, false, 11}, FailCase{zern::E_SET, 5, false, 13},
        FailCase{zern::E_SET, 6, false, 14}, FailCase{zern::E_RDDREGISTER, 1, false, 21},
        FailCase{zern::E_ADSSETFILETYPE, 1, false, 22}, FailCase{zern::E_ADSLOCKING, 1, false, 23},
        FailCase{zern::E_SET, 7, false, 24}, FailCase{zern::E_SET, 8, false, 25},
        FailCase{zern::E_ADSSETSERVERTYPE, 1, false, 26},
        FailCase{zern::E_RDDSETDEFAULT, 1, false, 28}, FailCase{zern::E_FILE, 1, false, 30},
        FailCase{zern::E_DBCREATE, 1, false, 31}, FailCase{zern::E_DBUSEAREA, 1, false, 32},
        FailCase{zern::E_DBAPPEND, 1, false, 34}, FailCase{zern::E_STRZERO, 1, false, 35},
        FailCase{zern::E_REPLICATE, 1, false, 36}, FailCase{zern::E_DBAPPEND, 999, false, 34},
        FailCase{zern::E_MSGINFO, 1, false, 42}, FailCase{zern::E_DBGOTOP, 1, false, 44},
        FailCase{zern::E_BROWSE, 1, false, 45}, FailCase{zern::E_DBCLOSEAREA, 1, false, 46},
        FailCase{zern::E_RDDSETDEFAULT, 2, false, 48}, FailCase{zern::E_FILE, 2, false, 50},
        FailCase{zern::E_DBCREATE, 2, false, 51}, FailCase{zern::E_TRUENAME, 1, false, 53},
        FailCase{zern::E_DBUSEAREA, 2, false, 53}, FailCase{zern::E_DBAPPEND, 1000, false, 55},
        FailCase{zern::E_STRZERO, 1000, false, 56}, FailCase{zern::E_REPLICATE, 1000, false, 57},
        FailCase{zern::E_MSGINFO, 2, false, 64}, FailCase{zern::E_DBGOTOP, 2, false, 66},
        FailCase{zern::E_BROWSE, 2, false, 67}, FailCase{zern::E_DBCLOSEAREA, 2, false, 68},
        FailCase{zern::E_DBUSEAREA, 1, true, 39}, FailCase{zern::E_TRUENAME, 1, true, 61},
        FailCase{zern::E_DBUSEAREA, 2, true, 61}),
    PrintedName());

// Failures of the table layer's own forms: a refused field store or read
// (BASE/1003 with the field) and, after an open that failed without a word,
// the missing alias (BASE/1002 with the alias).
struct FormCase {
  // Exactly one of failPut, failGet and failOpen is non-empty in each case. The other fields give
  // the single error's sub-code and operation and MAIN's line when it was raised.
  const char* failPut;
  const char* failGet;
  const char* failOpen;
  std::uint16_t subCode;
  const char* operation;
  int line;
};

void PrintTo(const FormCase& c, std::ostream* os) {
  // Names the case after whichever failure field is non-empty, checked in the order store, read,
  // open.
  const char* failing = *c.failPut ? "store" : *c.failGet ? "read" : "open";
  *os << failing << " " << c.operation << " " << c.subCode << " -> line " << c.line;
}

class MainFormFailures : public MainRoutine, public ::testing::WithParamInterface<FormCase> {};

TEST_P(MainFormFailures, ReportTheStepLine) {
  const FormCase c = GetParam();
  // The table whose open fails must exist, so MAIN takes its open path instead of creating the
  // table.
  if (*c.failOpen) presentTable(c.failOpen, 1);
  gFailPut = c.failPut;
  gFailGet = c.failGet;
  gFailOpen = c.failOpen;
  EXPECT_FALSE(runMain());
  ASSERT_EQ(errors_.size(), 1u);
  EXPECT_EQ(errors_[0].subsystem, "BASE");
  EXPECT_EQ(errors_[0].subCode, c.subCode);
  EXPECT_EQ(errors_[0].operation, c.operation);
  // Errors from these forms allow a retry but not a default.
  EXPECT_TRUE(errors_[0].canRetry());
  EXPECT_FALSE(errors_[0].canDefault());
  EXPECT_EQ(mainLineIn(stacks_[0]), c.line);
  if (*c.failOpen) {
    EXPECT_EQ(rec_.count[zern::E_MSGINFO], 1);  // the box is still shown
  }
}

INSTANTIATE_TEST_SUITE_P(
    Forms, MainFormFailures,
    ::testing::Values(FormCase{"CODIGO", "", "", 1003, "CODIGO", 35},
                      FormCase{"", "CODIGO", "", 1003, "CODIGO", 36},
                      FormCase{"DESCRICAO", "", "", 1003, "DESCRICAO", 36},
                      // another process holds TESTE1.DBF: the box is still
                      // shown, then the move to the first record fails.
                      FormCase{"", "", "TESTE1", 1002, "TESTE1", 44}),
    PrintedName());

}  // namespace
