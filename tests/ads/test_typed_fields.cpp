// Numeric, logical and date fields through the engine driver: what each
// store hands the engine and what each read makes of the field's bytes, on
// a real engine table NOME C 8, VALOR N 6 2, ATIVO L, DATA D; stores of the
// wrong kind or too wide; kinds the driver does not read; and parity with
// the local driver on the same file.
#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>

#include "dbf/dbf_start.h"
#include "runtime/text.h"
#include "test_ads_fixture.h"

namespace adstest {
namespace {

using Lines = std::vector<std::string>;

// Builds a date value from a calendar day through rt::makeDate; the store and read tables below
// compare against it.
rt::Value day(int year, int month, int dayOfMonth) {
  return rt::Value(rt::makeDate(year, month, dayOfMonth));
}

// The empty date: show renders it as "D 0", so its julian number is zero, and the engine field
// holds it as eight spaces.
const rt::Value kEmptyDate{rt::Date{}};

// Renders a value as its kind letter plus its content, so two values compare equal only when their
// kinds match too; a number goes through std::to_string, so 1.5 shows as "N 1.500000". Kinds
// without a case show only their letter.
std::string show(const rt::Value& v) {
  switch (v.type()) {
    case rt::Type::Number: return "N " + std::to_string(v.asNumber());
    case rt::Type::Logical: return v.asLogical() ? "L .T." : "L .F.";
    case rt::Type::Date: return "D " + std::to_string(v.asDate().julian);
    case rt::Type::Text: return "C '" + v.asText() + "'";
    default: return std::string(1, v.typeLetter());
  }
}

class TypedFields : public AdsFixture {
 protected:
  // Each test starts on an open engine table holding one appended blank record, with the recorder
  // emptied so the set-up's own engine calls do not count.
  void SetUp() override {
    AdsFixture::SetUp();
    dbf::startDBFCDX();
    registerFamily();
    ASSERT_TRUE(createTyped("TYPED.DBF", "ADSCDX"));
    openTyped();
    tbl::inAlias("TYPED", [] { return tbl::DBAPPEND({}); });
    recorder.clear();
  }

  // Creates the four-field table through DBCREATE with the given driver; the parity test uses it
  // for the engine driver and for the local one.
  static bool createTyped(const std::string& file, const std::string& driver) {
    auto row = [](const char* name, const char* type, int width, int decimals) {
      return rt::Value(
          rt::List{rt::Value(name), rt::Value(type), rt::Value(width), rt::Value(decimals)});
    };
    const rt::List structure = {row("NOME", "C", 8, 0), row("VALOR", "N", 6, 2),
                                row("ATIVO", "L", 1, 0), row("DATA", "D", 8, 0)};
    return tbl::DBCREATE({rt::Value(file), rt::Value(structure), rt::Value(driver)}).asLogical();
  }

  void openTyped() {
    ASSERT_TRUE(use("ADSCDX", openName("TYPED"), "TYPED"));
    // The work area is kept so that tests can call getValue and putValue on it directly, without
    // the field commands around them.
    area = engineArea("TYPED");
    ASSERT_NE(area, nullptr);
  }

  void closeTyped() {
    tbl::inAlias("TYPED", [] { return tbl::DBCLOSEAREA({}); });
    // The pointer is dropped with the table so that nothing calls a closed area.
    area = nullptr;
  }

  // The field's bytes in the engine's current record, asked past the recorder.
  std::string bytesOf(std::uint16_t ordinal) const {
    char buffer[64] = {};
    // The length goes in as the buffer's size and comes back as the count of bytes the engine
    // wrote, which is all the returned string keeps.
    std::uint32_t length = sizeof buffer;
    EXPECT_EQ(ads::realEngine().AdsGetFieldRaw(recorder.lastHandle, ADS_FIELD(ordinal), buffer,
                                               &length),
              ADS_OK);
    return std::string(buffer, length);
  }

  // Writes the bytes as they stand, with no conversion by the driver, so a later read sees them as
  // a file would hold them.
  void putBytes(std::uint16_t ordinal, const std::string& bytes) const {
    const auto length = static_cast<std::uint32_t>(bytes.size());
    ASSERT_EQ(ads::realEngine().AdsSetFieldRaw(recorder.lastHandle, ADS_FIELD(ordinal),
                                               bytes.data(), length),
              ADS_OK);
  }

  ads::EngineArea* area = nullptr;
};

// One store through the driver: the value, the single engine call it must make, the bytes left in
// the field and what a read then gives.
struct StoreCase {
  const char* field;
  std::uint16_t ordinal;
  rt::Value value;
  const char* storeCall;  // the one engine call of the store
  const char* bytes;      // the field's bytes afterwards
  rt::Value readBack;
  const char* readCall;   // the one engine call of the read
};

// VALOR is six wide with two decimals: 7 goes as "7.00" and sits right-aligned as "  7.00", and
// 999.994 rounds to "999.99". Logicals go as one letter and dates as raw eight-digit bytes, the
// empty date as eight spaces.
const StoreCase kStoreCases[] = {
    {"VALOR", 2, rt::Value(1.5), R"(AdsSetString(h, 2, "1.50", 4))", "  1.50", rt::Value(1.5),
     "AdsGetField(h, 2, 25, 0)"},
    {"VALOR", 2, rt::Value(-12.5), R"(AdsSetString(h, 2, "-12.50", 6))", "-12.50",
     rt::Value(-12.5), "AdsGetField(h, 2, 25, 0)"},
    {"VALOR", 2, rt::Value(999.994), R"(AdsSetString(h, 2, "999.99", 6))", "999.99",
     rt::Value(999.99), "AdsGetField(h, 2, 25, 0)"},
    {"VALOR", 2, rt::Value(7), R"(AdsSetString(h, 2, "7.00", 4))", "  7.00", rt::Value(7),
     "AdsGetField(h, 2, 25, 0)"},
    {"ATIVO", 3, rt::Value(true), R"(AdsSetString(h, 3, "T", 1))", "T", rt::Value(true),
     "AdsGetField(h, 3, 25, 0)"},
    {"ATIVO", 3, rt::Value(false), R"(AdsSetString(h, 3, "F", 1))", "F", rt::Value(false),
     "AdsGetField(h, 3, 25, 0)"},
    {"DATA", 4, day(2024, 1, 31), R"(AdsSetFieldRaw(h, 4, "20240131", 8))", "20240131",
     day(2024, 1, 31), "AdsGetFieldRaw(h, 4, 25)"},
    {"DATA", 4, day(1, 1, 1), R"(AdsSetFieldRaw(h, 4, "00010101", 8))", "00010101", day(1, 1, 1),
     "AdsGetFieldRaw(h, 4, 25)"},
    {"DATA", 4, kEmptyDate, R"(AdsSetFieldRaw(h, 4, "        ", 8))", "        ", kEmptyDate,
     "AdsGetFieldRaw(h, 4, 25)"},
};

TEST_F(TypedFields, StoresReachTheEngineAsTextOrDateBytesAndReadBackAsTheirKind) {
  // A date format unlike the stored bytes: dates do not go through it.
  rt::changeSetting(rt::SET_DATEFORMAT, rt::Value("mm/dd/yy"));
  for (const StoreCase& c : kStoreCases) {
    SCOPED_TRACE(std::string(c.field) + " := " + show(c.value));
    // The recorder is cleared before the store and again before the read, so each expectation sees
    // exactly that step's one engine call.
    recorder.clear();
    tbl::fieldStore("TYPED", c.field, c.value);
    EXPECT_EQ(recorder.calls, Lines{c.storeCall});
    // bytesOf asks the engine directly, so this check adds nothing to recorder.calls.
    EXPECT_EQ(bytesOf(c.ordinal), c.bytes);

    recorder.clear();
    const rt::Value read = tbl::fieldRead("TYPED", c.field);
    EXPECT_EQ(show(read), show(c.readBack));
    EXPECT_EQ(recorder.calls, Lines{c.readCall});
  }
  EXPECT_TRUE(raised.empty());
}

struct ReadCase {
  std::uint16_t ordinal;
  const char* bytes;  // as the file holds them
  rt::Value value;
};

// Bytes the driver did not write itself: blank or starred numbers read as 0, and a leading sign or
// a trailing space is accepted. "Y", "T" and "t" read as true and any other byte as false. A date
// that is no real day (2023 has no 29 February, no year has a month 13) or that holds a space
// reads as the empty date.
const ReadCase kReadCases[] = {
    {2, "      ", rt::Value(0)},      {2, " -3.25", rt::Value(-3.25)},
    {2, "+12.5 ", rt::Value(12.5)},   {2, "******", rt::Value(0)},
    {3, " ", rt::Value(false)},       {3, "Y", rt::Value(true)},
    {3, "t", rt::Value(true)},        {3, "N", rt::Value(false)},
    {3, "?", rt::Value(false)},       {4, "20240229", day(2024, 2, 29)},
    {4, "20230229", kEmptyDate},      {4, "20241301", kEmptyDate},
    {4, "2024 131", kEmptyDate},      {4, "        ", kEmptyDate},
};

TEST_F(TypedFields, FieldBytesReadAsTheirKind) {
  for (const ReadCase& c : kReadCases) {
    SCOPED_TRACE(std::string("field ") + std::to_string(c.ordinal) + " bytes '" + c.bytes + "'");
    // The bytes go in raw, then getValue reads them through the driver on the same record.
    putBytes(c.ordinal, c.bytes);
    rt::Value read;
    ASSERT_TRUE(area->getValue(c.ordinal, &read));
    EXPECT_EQ(show(read), show(c.value));
  }
  EXPECT_TRUE(raised.empty());
}

TEST_F(TypedFields, ReadsWithoutARecordGiveTheBlankOfTheKind) {
  // The blank of each kind: eight spaces for NOME, zero for VALOR, false for ATIVO and the empty
  // date for DATA.
  const Lines fieldsBlank = {"C '        '", "N 0.000000", "L .F.", "D 0"};
  // Off every record: no engine call.
  tbl::inAlias("TYPED", [] { return tbl::DBGOTO({rt::Value(0)}); });
  recorder.clear();
  for (std::uint16_t n = 1; n <= 4; ++n) {
    rt::Value read;
    ASSERT_TRUE(area->getValue(n, &read));
    EXPECT_EQ(show(read), fieldsBlank[n - 1]) << "field " << n;
  }
  EXPECT_TRUE(recorder.calls.empty());

  // On a record the engine says it no longer has: blanks, and no error.
  tbl::inAlias("TYPED", [] { return tbl::DBGOTOP({}); });
  tbl::fieldStore("TYPED", "VALOR", rt::Value(2.5));
  tbl::fieldStore("TYPED", "ATIVO", rt::Value(true));
  tbl::fieldStore("TYPED", "DATA", day(2020, 5, 6));
  // From here the engine answers field reads with "no current record", although values were stored
  // just above; the reads must still give the blanks and raise nothing.
  recorder.answer("AdsGetField", ADS_E_NO_CURRENT_RECORD, 3);
  recorder.answer("AdsGetFieldRaw", ADS_E_NO_CURRENT_RECORD);
  for (std::uint16_t n = 1; n <= 4; ++n) {
    rt::Value read;
    ASSERT_TRUE(area->getValue(n, &read));
    EXPECT_EQ(show(read), fieldsBlank[n - 1]) << "field " << n;
  }
  EXPECT_TRUE(raised.empty());
}

struct WrongKindCase {
  std::uint16_t ordinal;
  rt::Value value;
};

TEST_F(TypedFields, ValueOfAnotherKindIsADataTypeErrorAndLeavesTheField) {
  tbl::fieldStore("TYPED", "VALOR", rt::Value(1.5));
  tbl::fieldStore("TYPED", "ATIVO", rt::Value(true));
  tbl::fieldStore("TYPED", "DATA", day(2024, 1, 31));
  // A value of another kind for each field, including nil for ATIVO and a date for the character
  // field NOME.
  const WrongKindCase cases[] = {
      {2, rt::Value("1.50")}, {2, rt::Value(true)},       {2, day(2024, 1, 1)},
      {3, rt::Value(1)},      {3, rt::Value("T")},        {3, rt::Value()},
      {4, rt::Value("20240131")}, {4, rt::Value(20240131)}, {1, day(2024, 1, 1)},
  };
  for (const WrongKindCase& c : cases) {
    SCOPED_TRACE("field " + std::to_string(c.ordinal) + " := " + show(c.value));
    // Cleared for each case, so errors, requests and calls left by the previous case do not count.
    raised.clear();
    rt::clearRequests();
    recorder.clear();
    // Taken before the store, so the check below shows that the refused store left the field's
    // bytes as they were.
    const std::string before = bytesOf(c.ordinal);
    EXPECT_FALSE(area->putValue(c.ordinal, c.value));
    ASSERT_EQ(raised.size(), 1u);
    EXPECT_EQ(raised[0].genCode, rt::EG_DATATYPE);
    EXPECT_EQ(raised[0].subCode, 1020);
    // No flags: for a value of the wrong kind the handler is not offered a default.
    EXPECT_EQ(raised[0].flags, 0);
    EXPECT_EQ(raised[0].subsystem, "ADSCDX");
    EXPECT_EQ(recorder.count("AdsSetString") + recorder.count("AdsSetFieldRaw"), 0);
    EXPECT_EQ(bytesOf(c.ordinal), before);
  }
}

struct TooWideCase {
  const char* name;
  std::uint16_t ordinal;
  rt::Value value;
  int engineCalls;  // a value no width holds is not passed on
};

TEST_F(TypedFields, ValueTheFieldCannotHoldIsADataWidthErrorThatAllowsDefault) {
  tbl::fieldStore("TYPED", "VALOR", rt::Value(1.5));
  tbl::fieldStore("TYPED", "DATA", day(2024, 1, 31));
  // The day after 31 December 9999, whose five-digit year the eight-byte date field cannot hold.
  const rt::Date pastYear9999{rt::makeDate(9999, 12, 31).julian + 1};
  // VALOR holds six characters. 1234.5 becomes "1234.50" and -999.5 becomes "-999.50", seven each;
  // these reach the engine once and are refused there. Infinity, NaN and the five-digit year never
  // reach the engine.
  const TooWideCase cases[] = {
      {"seven characters", 2, rt::Value(1234.5), 1},
      {"negative, seven characters", 2, rt::Value(-999.5), 1},
      {"infinity", 2, rt::Value(std::numeric_limits<double>::infinity()), 0},
      {"not a number", 2, rt::Value(std::nan("")), 0},
      {"year 10000", 4, rt::Value(pastYear9999), 0},
  };
  for (const TooWideCase& c : cases) {
    // Each case runs under both answers of the handler. Default makes putValue return true and
    // Break makes it return false; either way the field's bytes stay as they were.
    for (const rt::Answer answer : {rt::Answer::Default, rt::Answer::Break}) {
      SCOPED_TRACE(std::string(c.name) +
                   (answer == rt::Answer::Default ? ", default" : ", break"));
      raised.clear();
      rt::clearRequests();
      recorder.clear();
      answers = {answer};
      const std::string before = bytesOf(c.ordinal);
      // Default lets the store count as done; the field keeps its value.
      EXPECT_EQ(area->putValue(c.ordinal, c.value), answer == rt::Answer::Default);
      ASSERT_EQ(raised.size(), 1u);
      EXPECT_EQ(raised[0].genCode, rt::EG_DATAWIDTH);
      EXPECT_EQ(raised[0].subCode, 1021);
      EXPECT_EQ(raised[0].flags, rt::EF_CANDEFAULT);
      EXPECT_EQ(recorder.count("AdsSetString") + recorder.count("AdsSetFieldRaw"),
                c.engineCalls);
      EXPECT_EQ(bytesOf(c.ordinal), before);
    }
  }
  // Clears what the last Break pass asked for, so no request outlasts the test.
  rt::clearRequests();
}

// Reports another engine type for one field name at discovery; every other
// call goes to the table that was in force.
class FieldTypeOverride {
 public:
  // Copies the engine table in force, swaps reportType in for AdsGetFieldType and installs the
  // copy; the destructor puts the previous table back. The table has to be opened after
  // construction, since the type is read when the fields are discovered.
  FieldTypeOverride(const char* name, std::uint16_t type) : previous_(&ads::engine()) {
    inner_ = previous_;
    name_ = name;
    type_ = type;
    api_ = *previous_;
    api_.AdsGetFieldType = &reportType;
    ads::installEngineApi(&api_);
  }
  ~FieldTypeOverride() { ads::installEngineApi(previous_); }

 private:
  // A plain function pointer carries no object, so the name, the type and the inner table live in
  // static members, and the override built last sets them.
  static std::uint32_t reportType(ads_handle table, const char* field, std::uint16_t* type) {
    const std::uint32_t rc = inner_->AdsGetFieldType(table, field, type);
    // A field argument below 0x10000 is not read as a name. Only a successful lookup of the named
    // field has its type replaced; a failing code passes through untouched.
    if (rc == ADS_OK && reinterpret_cast<std::uintptr_t>(field) >= 0x10000 && name_ == field) {
      *type = type_;
    }
    return rc;
  }

  static inline const ads::EngineApi* inner_ = nullptr;
  static inline std::string name_;
  static inline std::uint16_t type_ = 0;
  const ads::EngineApi* previous_;
  // The table installed while the override lives; as a member it stays valid until the destructor
  // reinstalls previous_.
  ads::EngineApi api_{};
};

struct OtherKindCase {
  const char* name;
  std::uint16_t engineType;
  rt::Value value;
  const char* storeCall;  // empty: a "Data type error", as the read gives
  rt::Value readBack;
};

TEST_F(TypedFields, IntegerAndDoubleGoAsNumbersAndOtherKindsAreADataTypeError) {
  // With VALOR reported as the case named "double", a value stores and reads with its two
  // decimals. As "integer", 7.6 is rounded and sent as "8". As "time", neither store nor read
  // reaches the engine, and each raises a data type error, two in all.
  const OtherKindCase cases[] = {
      {"double", 10, rt::Value(2.5), R"(AdsSetString(h, 2, "2.50", 4))", rt::Value(2.5)},
      {"integer", 11, rt::Value(7.6), R"(AdsSetString(h, 2, "8", 1))", rt::Value(8)},
      {"time", 13, rt::Value(2.5), "", rt::Value()},
  };
  // Closed first, so each pass opens the table after its override is in place; the override ends
  // with the pass, after closeTyped.
  closeTyped();
  for (const OtherKindCase& c : cases) {
    SCOPED_TRACE(c.name);
    FieldTypeOverride override("VALOR", c.engineType);
    openTyped();
    tbl::inAlias("TYPED", [] { return tbl::DBGOTOP({}); });
    raised.clear();
    recorder.clear();
    const bool stored = area->putValue(2, c.value);
    rt::clearRequests();  // the break that the handler asked for a refused store
    rt::Value read;
    const bool wasRead = area->getValue(2, &read);
    // An empty storeCall marks a kind the driver refuses.
    if (*c.storeCall) {
      EXPECT_TRUE(stored);
      EXPECT_TRUE(wasRead);
      EXPECT_EQ(recorder.calls, (Lines{c.storeCall, "AdsGetField(h, 2, 25, 0)"}));
      EXPECT_EQ(show(read), show(c.readBack));
      EXPECT_TRUE(raised.empty());
    } else {
      EXPECT_FALSE(stored);
      EXPECT_FALSE(wasRead);
      EXPECT_EQ(recorder.count("AdsSetString") + recorder.count("AdsGetField"), 0);
      ASSERT_EQ(raised.size(), 2u);
      for (const rt::ErrorRecord& e : raised) {
        EXPECT_EQ(e.genCode, rt::EG_DATATYPE);
        EXPECT_EQ(e.subCode, 1020);
      }
    }
    closeTyped();
  }
}

struct ParityRow {
  rt::Value valor, ativo, data;
};

// Each driver reads what the other stored, and both leave the same bytes.
TEST_F(TypedFields, LocalAndEngineDriversReadWhatTheOtherStored) {
  // Both files get the same structure, one created by each driver.
  closeTyped();
  ASSERT_TRUE(createTyped("ENGINE.DBF", "ADSCDX"));
  ASSERT_TRUE(createTyped("LOCAL.DBF", "DBFCDX"));
  const ParityRow rows[] = {{rt::Value(1.5), rt::Value(true), day(2024, 1, 31)},
                            {rt::Value(-12.25), rt::Value(false), kEmptyDate},
                            {rt::Value(0), rt::Value(true), day(1999, 12, 31)}};
  const char* const names[] = {"VALOR", "ATIVO", "DATA"};
  // Appends the three rows through the given driver and closes the table, so the other driver
  // opens a finished file.
  auto store = [&](const std::string& driver, const std::string& file) {
    ASSERT_TRUE(use(driver, file, "T"));
    for (const ParityRow& r : rows) {
      tbl::inAlias("T", [] { return tbl::DBAPPEND({}); });
      const rt::Value* values[] = {&r.valor, &r.ativo, &r.data};
      for (int i = 0; i < 3; ++i) tbl::fieldStore("T", names[i], *values[i]);
    }
    tbl::inAlias("T", [] { return tbl::DBCLOSEAREA({}); });
  };
  // Reads the rows back from the top, one skip per row, comparing each field's kind and value.
  auto check = [&](const std::string& driver, const std::string& file) {
    SCOPED_TRACE(driver + " reads " + file);
    ASSERT_TRUE(use(driver, file, "T"));
    tbl::inAlias("T", [] { return tbl::DBGOTOP({}); });
    for (const ParityRow& r : rows) {
      const rt::Value* values[] = {&r.valor, &r.ativo, &r.data};
      for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(show(tbl::fieldRead("T", names[i])), show(*values[i])) << names[i];
      }
      tbl::inAlias("T", [] { return tbl::DBSKIP({rt::Value(1)}); });
    }
    tbl::inAlias("T", [] { return tbl::DBCLOSEAREA({}); });
  };
  store("ADSCDX", openName("ENGINE"));
  store("DBFCDX", "LOCAL");
  // Each driver reads the file the other one wrote.
  check("DBFCDX", "ENGINE");
  check("ADSCDX", openName("LOCAL"));
  EXPECT_TRUE(raised.empty());

  // Returns the first three records of a DBF file as bytes. The header length is the little-endian
  // 16-bit value at offset 8, and each record is a deletion flag plus 8, 6, 1 and 8 bytes, 24 in
  // all. A file shorter than 12 bytes gives an empty string, which fails the size check below.
  auto rowRecords = [](const char* file) {
    constexpr std::size_t kRecordLength = 1 + 8 + 6 + 1 + 8;
    std::ifstream in(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.size() < 12) return std::string();
    const std::size_t headerLength = static_cast<unsigned char>(bytes[8]) |
                                     (static_cast<unsigned char>(bytes[9]) << 8);
    return bytes.substr(headerLength, 3 * kRecordLength);
  };
  const std::string local = rowRecords("LOCAL.DBF");
  // Three records of 24 bytes each; the engine's file must then match them byte for byte.
  EXPECT_EQ(local.size(), 72u);
  EXPECT_EQ(rowRecords("ENGINE.DBF"), local);
}

}  // namespace
}  // namespace adstest
