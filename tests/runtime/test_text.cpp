// Text and date routines: STRZERO, REPLICATE, DESCEND, day numbers and
// date formats.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "os/fault_env.h"
#include "runtime/error.h"
#include "runtime/text.h"
#include "runtime_fixture.h"

namespace {

using rt::Args;
using rt::Value;

// Adds to the shared runtime fixture a way to record raised errors and let each routine go on with
// its default result.
class TextRoutines : public rt_test::RuntimeTest {
 protected:
  // Answers every error with Default and keeps the records.
  void defaultEveryError() {
    // The answer Value(false) is not Retry, so the raising routine defaults; the tests below see
    // this as an empty text result.
    rt::installErrorHandler([this](rt::ErrorRecord& e) {
      errors_.push_back(e);
      return Value(false);
    });
  }
  // Copies of every record in the order raised, so a test can tell which call raised which error.
  std::vector<rt::ErrorRecord> errors_;
};

struct StrZeroCase {
  Args args;
  const char* expected;
};

// The number is rounded to the given decimals and padded with zeros after its sign. A result wider
// than the width gives that many asterisks, as 1000 in width 3 gives '***'.
TEST_F(TextRoutines, StrZeroIsStrWithZerosForTheLeadingBlanks) {
  const std::vector<StrZeroCase> cases = {
      {{Value(1), Value(3), Value(0)}, "001"},
      {{Value(42), Value(3), Value(0)}, "042"},
      {{Value(999), Value(3), Value(0)}, "999"},
      {{Value(1000), Value(3), Value(0)}, "***"},      // too wide
      {{Value(0), Value(3), Value(0)}, "000"},
      {{Value(-5), Value(4), Value(0)}, "-005"},       // sign before the zeros
      {{Value(-5), Value(2), Value(0)}, "-5"},
      {{Value(-50), Value(2), Value(0)}, "**"},
      {{Value(-0.4), Value(3), Value(0)}, "000"},      // rounds to zero, no sign
      {{Value(2.5), Value(3), Value(0)}, "003"},       // half away from zero
      {{Value(-2.5), Value(4), Value(0)}, "-003"},
      {{Value(3.14159), Value(6), Value(2)}, "003.14"},
      {{Value(1.5), Value(4), Value(1)}, "01.5"},
      {{Value(12), Value(5)}, "00012"},                // decimals default to 0
      {{Value(7)}, "0000000007"},                      // width defaults to 10
      {{Value(1e300), Value(5), Value(0)}, "*****"},
  };
  for (const StrZeroCase& c : cases) {
    EXPECT_EQ(rt::STRZERO(c.args), Value(c.expected))
        << rt::arg(c.args, 0).asNumber() << "," << rt::arg(c.args, 1).asNumber();
  }
}

// A text is not taken as a number, and a width of 1e12 overflows; both give empty text. Width 300
// is still served, so the width limit lies above 300.
TEST_F(TextRoutines, StrZeroRefusesANonNumberAndAnAbsurdWidth) {
  defaultEveryError();
  EXPECT_EQ(rt::STRZERO({Value("12"), Value(3)}), Value(""));
  EXPECT_EQ(rt::STRZERO({Value(1), Value(1e12)}), Value(""));
  EXPECT_EQ(rt::STRZERO({Value(1), Value(300)}).asText().size(), 300u);
  // Exactly two records, so the width-300 call raised nothing.
  ASSERT_EQ(errors_.size(), 2u);
  EXPECT_EQ(errors_[0].genCode, rt::EG_ARG);
  EXPECT_EQ(errors_[0].subsystem, "BASE");
  EXPECT_EQ(errors_[0].operation, "STRZERO");
  EXPECT_EQ(errors_[0].flags, rt::EF_CANDEFAULT);
  EXPECT_EQ(errors_[1].genCode, rt::EG_STROVERFLOW);
}

// The count is cut toward zero, so 2.9 gives two copies. A zero or negative count, or an empty
// text, gives empty text.
TEST_F(TextRoutines, ReplicateJoinsCopies) {
  const std::vector<std::pair<Args, std::string>> cases = {
      {{Value("ab"), Value(3)}, "ababab"},
      {{Value("001"), Value(10)}, "001001001001001001001001001001"},
      {{Value("x"), Value(1)}, "x"},
      {{Value("x"), Value(0)}, ""},
      {{Value("x"), Value(-3)}, ""},
      {{Value(""), Value(5)}, ""},
      {{Value("ab"), Value(2.9)}, "abab"},
  };
  for (const auto& [args, expected] : cases) EXPECT_EQ(rt::REPLICATE(args), Value(expected));
}

// Each bad call raises once: an overflowing total size, a non-text first argument, and a missing
// count.
TEST_F(TextRoutines, ReplicateRefusesAbsurdSizesAndBadArguments) {
  defaultEveryError();
  EXPECT_EQ(rt::REPLICATE({Value("ab"), Value(1e12)}), Value(""));
  EXPECT_EQ(rt::REPLICATE({Value(5), Value(2)}), Value(""));
  EXPECT_EQ(rt::REPLICATE({Value("ab")}), Value(""));
  ASSERT_EQ(errors_.size(), 3u);
  EXPECT_EQ(errors_[0].genCode, rt::EG_STROVERFLOW);
  EXPECT_EQ(errors_[0].description, "String overflow");
  EXPECT_EQ(errors_[1].genCode, rt::EG_ARG);
  EXPECT_EQ(errors_[2].genCode, rt::EG_ARG);
}

// Text is inverted byte by byte as 256 minus the byte, modulo 256: 'A' (0x41) becomes 0xbf, 0x01
// becomes 0xff and 0 stays 0. Numbers are negated, a date becomes its negated day number as a
// number, logicals flip, and no argument gives nil.
TEST_F(TextRoutines, DescendInvertsEachKind) {
  EXPECT_EQ(rt::DESCEND({Value(std::string("AB\x01\0\xff", 5))}),
            Value(std::string("\xbf\xbe\xff\0\x01", 5)));
  EXPECT_EQ(rt::DESCEND({Value(5)}), Value(-5));
  EXPECT_EQ(rt::DESCEND({Value(-2.5)}), Value(2.5));
  EXPECT_EQ(rt::DESCEND({Value(rt::Date{2451545})}), Value(-2451545));
  EXPECT_EQ(rt::DESCEND({Value(true)}), Value(false));
  EXPECT_EQ(rt::DESCEND({Value(false)}), Value(true));
  EXPECT_TRUE(rt::DESCEND({}).isNil());
  // Ascending order of the results is descending order of the texts.
  const Value a = rt::DESCEND({Value("ABC")}), b = rt::DESCEND({Value("ABD")});
  // 'C' (0x43) inverts to 0xbd and 'D' (0x44) to 0xbc, so the inverted 'ABC' sorts after the
  // inverted 'ABD'.
  EXPECT_GT(a.asText(), b.asText());
}

// Day numbers follow the Julian day count, and the two known days pin its scale. Any invalid date,
// year 0 included, yields 0, the empty date.
TEST(Dates, DayNumbersOfKnownDays) {
  EXPECT_EQ(rt::makeDate(2000, 1, 1).julian, 2451545);
  EXPECT_EQ(rt::makeDate(1970, 1, 1).julian, 2440588);
  EXPECT_EQ(rt::makeDate(1900, 3, 1).julian - rt::makeDate(1900, 2, 28).julian, 1);  // 1900 no leap year
  EXPECT_EQ(rt::makeDate(2024, 2, 29).julian - rt::makeDate(2024, 2, 28).julian, 1);
  EXPECT_EQ(rt::makeDate(2023, 2, 29).julian, 0);  // invalid dates are the empty date
  EXPECT_EQ(rt::makeDate(2023, 13, 1).julian, 0);
  EXPECT_EQ(rt::makeDate(2023, 4, 31).julian, 0);
  EXPECT_EQ(rt::makeDate(0, 1, 1).julian, 0);
}

// Steps of 997 days fall on varying days and months across years 1 to 9999, and each split must
// rebuild the same day number.
TEST(Dates, SplitIsTheInverseOfMake) {
  for (long jd = rt::makeDate(1, 1, 1).julian; jd <= rt::makeDate(9999, 12, 31).julian; jd += 997) {
    int y = 0, m = 0, d = 0;
    rt::splitDate(rt::Date{jd}, &y, &m, &d);
    ASSERT_EQ(rt::makeDate(y, m, d).julian, jd) << y << "-" << m << "-" << d;
  }
  // Starting from 1 shows that splitting the empty date writes 0 into all three outputs rather
  // than leaving them.
  int y = 1, m = 1, d = 1;
  rt::splitDate(rt::Date{}, &y, &m, &d);
  EXPECT_EQ(y + m + d, 0);
}

// D, M and Y match in either case, and the run of Y picks two or four digits. The empty date keeps
// the separators and blanks every digit position.
TEST(Dates, FormatsWithDayMonthYearInAnyCase) {
  const rt::Date d = rt::makeDate(2024, 3, 7);
  const std::vector<std::pair<const char*, const char*>> cases = {
      {"DD/MM/YYYY", "07/03/2024"}, {"dd/mm/yyyy", "07/03/2024"}, {"mm/dd/yy", "03/07/24"},
      {"yyyy.mm.dd", "2024.03.07"}, {"dd-MM-yY", "07-03-24"},
  };
  for (const auto& [format, expected] : cases) EXPECT_EQ(rt::formatDate(d, format), expected) << format;
  EXPECT_EQ(rt::formatDate(rt::Date{}, "DD/MM/YYYY"), "  /  /    ");
}

TEST(Dates, TodayComesFromTheLocalClockOfTheEnvironment) {
  os::FaultEnv env(os::Env::real());
  env.setLocalTime({2031, 12, 30, 23, 59, 58});
  os::Env* old = os::Env::setCurrent(&env);
  const rt::Date d = rt::today();
  // The environment is restored before the check, so a failing expectation does not leave the fake
  // clock current for later tests.
  os::Env::setCurrent(old == os::Env::real() ? nullptr : old);
  // 23:59:58 still gives the 30th: only the date part of the local time counts.
  EXPECT_EQ(d, rt::makeDate(2031, 12, 30));
}

}  // namespace
