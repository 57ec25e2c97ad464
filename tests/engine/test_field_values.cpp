// Field values as text: stores, reads, the caller's buffer, raw bytes.
#include <cstring>

#include "engine_fixture.h"

namespace {

// Each test starts with V.DBF holding one blank record, which is current.
class FieldValueTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The fields are a text field of width 3, a logical, a date, a whole number of width 5 and a
    // number of width 8 with 2 decimals.
    h_ = create("V.DBF", "C3,C,3;L,L;D,D;N5,N,5;N82,N,8,2;");
    ASSERT_EQ(AdsAppendRecord(h_), ADS_OK);
  }

  // The bytes of the field as stored.
  std::string raw(const char* field) {
    char buffer[64];
    uint32_t length = sizeof buffer;
    // The field's bytes as stored, with no formatting. A failure returns the engine's number in
    // angle brackets, as get does.
    uint32_t rc = AdsGetFieldRaw(h_, field, buffer, &length);
    return rc == ADS_OK ? std::string(buffer, length) : "<" + std::to_string(rc) + ">";
  }

  ads_handle h_ = 0;
};

struct StoreCase {
  const char* field;
  std::string text;
  uint32_t rc;
  std::string stored;  // field bytes after the store
};

TEST_F(FieldValueTest, StoresByType) {
  ASSERT_EQ(AdsSetDateFormat("dd/mm/yyyy"), ADS_OK);
  // The cases run in order, and a refused store leaves the previous value. That is why each
  // refused case expects the bytes left by the case before it. Numbers are right-aligned and
  // rounded half away from zero: "1.005" becomes 1.01, while "-99999.995" rounds to -100000.00,
  // which needs 10 characters for 8.
  const StoreCase cases[] = {
      {"C3", "ABCDE", ADS_OK, "ABC"},  // cut to the width
      {"C3", "AB", ADS_OK, "AB "},     // padded with blanks
      {"C3", "", ADS_OK, "   "},
      {"C3", std::string("a\0b", 3), ADS_OK, std::string("a\0b", 3)},  // bytes as given
      {"L", "t", ADS_OK, "T"},
      {"L", "yes", ADS_OK, "T"},
      {"L", " F", ADS_OK, "F"},
      {"L", "n", ADS_OK, "F"},
      {"L", "", ADS_OK, " "},
      {"L", "x", ADS_E_INVALID_ARGUMENT, " "},
      {"D", "29/02/2024", ADS_OK, "20240229"},
      {"D", "29/02/2023", ADS_E_INVALID_ARGUMENT, "20240229"},  // no such day
      {"D", "1/2/2024", ADS_E_INVALID_ARGUMENT, "20240229"},
      {"D", "  ", ADS_OK, "        "},
      {"N5", "42", ADS_OK, "   42"},
      {"N5", "-1234", ADS_OK, "-1234"},
      {"N5", "123456", ADS_E_DATA_TOO_LONG, "-1234"},
      {"N5", "2.5", ADS_OK, "    3"},  // rounded half away from zero
      {"N5", "-0.4", ADS_OK, "    0"},
      {"N5", "12a", ADS_E_INVALID_ARGUMENT, "    0"},
      {"N5", "", ADS_OK, "     "},
      {"N82", "1.005", ADS_OK, "    1.01"},
      {"N82", "-99999.995", ADS_E_DATA_TOO_LONG, "    1.01"},
      {"N82", "99999.994", ADS_OK, "99999.99"},
      {"N82", ".5", ADS_OK, "    0.50"},
      {"N82", "+7", ADS_OK, "    7.00"},
      {"N82", "-", ADS_E_INVALID_ARGUMENT, "    7.00"},
      {"N82", "1e3", ADS_E_INVALID_ARGUMENT, "    7.00"},
  };
  for (const StoreCase& c : cases) {
    // The field name is part of each failure message, so a failure shows which case it came from.
    EXPECT_EQ(set(h_, c.field, c.text), c.rc) << c.field << " <- '" << c.text << "'";
    EXPECT_EQ(raw(c.field), c.stored) << c.field << " <- '" << c.text << "'";
  }
}

TEST_F(FieldValueTest, DatesFollowTheFormatAndTheEpoch) {
  struct DateCase {
    const char* format;
    uint16_t epoch;
    const char* text;
    const char* stored;
    const char* shown;
  };
  // A two-digit year falls in the hundred years starting at the epoch. With epoch 1960, 75 gives
  // 1975 and 55 gives 2055. A blank date is stored as eight blanks and shown as the format's
  // separators.
  const DateCase cases[] = {
      {"MM/DD/YY", 1900, "12/31/99", "19991231", "12/31/99"},
      {"mm/dd/yy", 1960, "01/02/75", "19750102", "01/02/75"},
      {"mm/dd/yy", 1960, "01/02/55", "20550102", "01/02/55"},
      {"DD/MM/YYYY", 1960, "03/04/1955", "19550403", "03/04/1955"},
      {"yyyy-mm-dd", 1900, "2001-09-11", "20010911", "2001-09-11"},
      {"DD.MM.YY", 1950, "", "        ", "  .  .  "},
  };
  for (const DateCase& c : cases) {
    ASSERT_EQ(AdsSetDateFormat(c.format), ADS_OK) << c.format;
    ASSERT_EQ(AdsSetEpoch(c.epoch), ADS_OK);
    EXPECT_EQ(set(h_, "D", c.text), ADS_OK) << c.format << " " << c.text;
    EXPECT_EQ(raw("D"), c.stored) << c.format << " " << c.text;
    EXPECT_EQ(get(h_, "D"), c.shown) << c.format << " " << c.text;
  }
  // A stored date shows in the format in force at the read.
  ASSERT_EQ(AdsSetDateFormat("DD/MM/YYYY"), ADS_OK);
  ASSERT_EQ(set(h_, "D", "05/06/2007"), ADS_OK);
  ASSERT_EQ(AdsSetDateFormat("YYYY.MM.DD"), ADS_OK);
  EXPECT_EQ(get(h_, "D"), "2007.06.05");
  // Refused formats include a missing year, single letters, a three-letter year, a repeated day
  // and unknown letters.
  for (const char* bad : {"", "DD/MM", "D/M/Y", "DD/MM/YYY", "DD/DD/YYYY", "XX"})
    EXPECT_EQ(AdsSetDateFormat(bad), ADS_E_INVALID_ARGUMENT) << bad;
  EXPECT_EQ(AdsSetDateFormat(nullptr), ADS_E_INVALID_ARGUMENT);
  EXPECT_EQ(get(h_, "D"), "2007.06.05");  // a refused format changes nothing
}

TEST_F(FieldValueTest, BufferTooSmallGives5003AndTheLengthNeeded) {
  ASSERT_EQ(set(h_, "C3", "xyz"), ADS_OK);
  char buffer[8];
  std::memset(buffer, '#', sizeof buffer);
  uint32_t length = 2;
  // With room for 2 bytes out of the 3 needed, the call fails and reports the length needed, and
  // the caller's buffer is left untouched.
  EXPECT_EQ(AdsGetField(h_, "C3", buffer, &length, ADS_NONE), ADS_E_DATA_TOO_LONG);
  EXPECT_EQ(length, 3u);
  EXPECT_EQ(std::string(buffer, 8), "########");  // nothing written
  length = 3;  // room for the text, none for a zero byte
  // Exactly the text length succeeds without a terminating zero. One more byte adds the zero.
  EXPECT_EQ(AdsGetField(h_, "C3", buffer, &length, ADS_NONE), ADS_OK);
  EXPECT_EQ(length, 3u);
  EXPECT_EQ(std::string(buffer, 8), "xyz#####");
  length = 4;
  EXPECT_EQ(AdsGetField(h_, "C3", buffer, &length, ADS_NONE), ADS_OK);
  EXPECT_EQ(std::string(buffer, 5), std::string("xyz\0#", 5));
  length = 2;
  EXPECT_EQ(AdsGetFieldRaw(h_, "C3", buffer, &length), ADS_E_DATA_TOO_LONG);
  char name[4];
  // Field names use the same too-small rule, with a 16-bit length.
  uint16_t nameLength = 1;  // "C3" needs 2
  EXPECT_EQ(AdsGetFieldName(h_, 1, name, &nameLength), ADS_E_DATA_TOO_LONG);
  EXPECT_EQ(nameLength, 2u);
}

TEST_F(FieldValueTest, FieldsByNameOrOrdinal) {
  ASSERT_EQ(set(h_, ADS_FIELD(1), "abc"), ADS_OK);
  // Field names match in any case and with trailing blanks.
  EXPECT_EQ(get(h_, "c3"), "abc");
  EXPECT_EQ(get(h_, "C3  "), "abc");
  EXPECT_EQ(get(h_, ADS_FIELD(1)), "abc");
  // Ordinals run from 1 to 5. Ordinal 0, ordinal 6 and an unknown name all make the read fail.
  EXPECT_EQ(get(h_, ADS_FIELD(0)), "<5024>");
  EXPECT_EQ(get(h_, ADS_FIELD(6)), "<5024>");
  EXPECT_EQ(get(h_, "NOPE"), "<5024>");
  EXPECT_EQ(set(h_, ADS_FIELD(6), "x"), ADS_E_FIELD_NOT_FOUND);
  uint16_t type = 0;
  EXPECT_EQ(AdsGetFieldType(h_, ADS_FIELD(5), &type), ADS_OK);
  EXPECT_EQ(type, ADS_NUMERIC);
  char buffer[8];
  uint32_t length = sizeof buffer;
  // Option 3 is refused, while ADS_NONE succeeds.
  EXPECT_EQ(AdsGetField(h_, "C3", buffer, &length, 3), ADS_E_INVALID_ARGUMENT);
}

TEST_F(FieldValueTest, RawBytesGoInAsGivenAndArePadded) {
  ASSERT_EQ(AdsSetFieldRaw(h_, "N5", "12", 2), ADS_OK);
  // A raw store is padded with blanks on the right, not right-aligned like a numeric store, and
  // its bytes are not checked as a number.
  EXPECT_EQ(raw("N5"), "12   ");
  EXPECT_EQ(AdsSetFieldRaw(h_, "N5", "123456", 6), ADS_E_DATA_TOO_LONG);
  EXPECT_EQ(raw("N5"), "12   ");
  // Record 0 is the phantom record, so there is no current record for raw reads or writes.
  ASSERT_EQ(AdsGotoRecord(h_, 0), ADS_OK);
  EXPECT_EQ(raw("N5"), "<5068>");
  EXPECT_EQ(AdsSetFieldRaw(h_, "N5", "1", 1), ADS_E_NO_CURRENT_RECORD);
}

}  // namespace
