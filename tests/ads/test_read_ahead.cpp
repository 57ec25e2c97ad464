// Under exclusive use both drivers serve record reads from a block read
// ahead (and the engine remembers where its first visible record is).
// Whatever the table itself writes (a changed record, a pack that moves
// records and cuts the file, appends over the cut-off place), every later
// read, forward and backward, gives the file's current bytes and never
// those of a block read, or a first record found, before.
#include "test_ads_fixture.h"

#include <fstream>
#include <iterator>

#include "dbf/dbf_start.h"
#include "support/case_name.h"

namespace adstest {
namespace {

// Enough records for several blocks in either direction.
constexpr int kRecords = 5000;
constexpr std::size_t kHeaderLength = 98;
constexpr std::size_t kRecordLength = 34;
constexpr std::size_t kDescriptionAt = 4;
constexpr std::size_t kDescriptionWidth = 30;

std::string padded(std::string text) {
  text.resize(kDescriptionWidth, ' ');
  return text;
}

class ReadAhead : public AdsFixture, public ::testing::WithParamInterface<const char*> {
 protected:
  void SetUp() override {
    AdsFixture::SetUp();
    dbf::startDBFCDX();
    registerFamily();
    rt::changeSetting(rt::SET_DELETED, rt::Value(true));
    ASSERT_TRUE(create("T.DBF", driver()));
    ASSERT_TRUE(use(driver(), openName(), "T"));
    for (int n = 1; n <= kRecords; ++n) {
      tbl::inAlias("T", [] { return tbl::DBAPPEND({}); });
      const std::string text = "record " + std::to_string(n);
      tbl::fieldStore("T", "DESCRICAO", rt::Value(text));
      expected.push_back(padded(text));
    }
  }

  std::string driver() const { return GetParam(); }
  std::string openName() const {
    return driver() == "ADSCDX" ? AdsFixture::openName("T") : std::string("T");
  }

  static void inT(std::function<rt::Value()> fn) { tbl::inAlias("T", std::move(fn)); }
  static bool eof() { return tbl::inAlias("T", [] { return tbl::EOF_({}); }).asLogical(); }
  static bool bof() { return tbl::inAlias("T", [] { return tbl::BOF({}); }).asLogical(); }
  static std::string description() { return tbl::fieldRead("T", "DESCRICAO").asText(); }

  void goTo(int n) {
    inT([n] { return tbl::DBGOTO({rt::Value(n)}); });
  }
  void replace(int n, const std::string& text) {
    goTo(n);
    tbl::fieldStore("T", "DESCRICAO", rt::Value(text));
    expected[n - 1] = padded(text);
  }

  // Every visible record, read forward from the top and backward from the
  // bottom, is what the table should hold.
  void expectScansMatch() {
    std::vector<std::string> forward, backward;
    inT([] { return tbl::DBGOTOP({}); });
    while (!eof()) {
      forward.push_back(description());
      inT([] { return tbl::DBSKIP({rt::Value(1)}); });
    }
    inT([] { return tbl::DBGOBOTTOM({}); });
    while (!eof()) {
      backward.insert(backward.begin(), description());
      inT([] { return tbl::DBSKIP({rt::Value(-1)}); });
      if (bof()) break;
    }
    EXPECT_EQ(forward, expected);
    EXPECT_EQ(backward, expected);
  }

  // The file's own records after the close.
  static std::vector<std::string> fileRecords() {
    std::ifstream in("T.DBF", std::ios::binary);
    const std::string bytes(std::istreambuf_iterator<char>(in), {});
    std::vector<std::string> out;
    for (std::size_t at = kHeaderLength; at + kRecordLength <= bytes.size(); at += kRecordLength)
      out.push_back(bytes.substr(at + kDescriptionAt, kDescriptionWidth));
    return out;
  }

  std::vector<std::string> expected;
};

TEST_P(ReadAhead, WritesOfTheTableAreSeenByEveryLaterRead) {
  expectScansMatch();
  // Changed records: the first, one inside a block just read, the last.
  replace(1, "first, changed");
  replace(kRecords / 2, "middle, changed");
  replace(kRecords, "last, changed");
  expectScansMatch();
  // A record changed while the scan stands next to it, then read again
  // by stepping back and forth over it.
  goTo(100);
  tbl::fieldStore("T", "DESCRICAO", rt::Value("changed in passing"));
  expected[99] = padded("changed in passing");
  inT([] { return tbl::DBSKIP({rt::Value(1)}); });
  inT([] { return tbl::DBSKIP({rt::Value(-1)}); });
  EXPECT_EQ(description(), expected[99]);
  expectScansMatch();
}

TEST_P(ReadAhead, APackAndTheAppendsAfterItAreSeenByEveryLaterRead) {
  expectScansMatch();
  // Deleted: a run at the front, one in the middle and the last thousand,
  // so the pack moves records down and cuts the file.
  std::vector<int> deleted = {1, 2, 3, kRecords / 2};
  for (int n = kRecords - 999; n <= kRecords; ++n) deleted.push_back(n);
  for (auto it = deleted.rbegin(); it != deleted.rend(); ++it) {
    goTo(*it);
    inT([] { return tbl::DBDELETE({}); });
    expected.erase(expected.begin() + (*it - 1));
  }
  expectScansMatch();  // the deleted records hidden, before the pack
  inT([] { return tbl::__DBPACK({}); });
  EXPECT_EQ(tbl::inAlias("T", [] { return tbl::RECCOUNT({}); }).asNumber(),
            static_cast<double>(expected.size()));
  expectScansMatch();

  // New records where the cut-off ones were.
  for (int i = 1; i <= 50; ++i) {
    inT([] { return tbl::DBAPPEND({}); });
    const std::string text = "appended " + std::to_string(i);
    tbl::fieldStore("T", "DESCRICAO", rt::Value(text));
    expected.push_back(padded(text));
  }
  expectScansMatch();
  tbl::inAlias("T", [] { return tbl::DBCLOSEAREA({}); });
  EXPECT_EQ(fileRecords(), expected);
}

INSTANTIATE_TEST_SUITE_P(BothDrivers, ReadAhead, ::testing::Values("DBFCDX", "ADSCDX"),
                         [](const auto& info) { return testsupport::caseName(info.param); });

}  // namespace
}  // namespace adstest
