// The browse's moves give the same rows, record numbers and BOF/EOF answers
// on TESTE2 through the engine driver as on TESTE1 through the local driver:
// one table of move sequences, run against both, with deleted ("*") records
// hidden by setting 11.
#include "test_ads_fixture.h"

#include "dbf/dbf_start.h"

namespace adstest {
namespace {

enum class MoveKind { Top, Bottom, Skip, GoTo };

struct Move {
  MoveKind kind;
  long n = 0;
};

Move top() { return {MoveKind::Top}; }
Move bottom() { return {MoveKind::Bottom}; }
Move skip(long n) { return {MoveKind::Skip, n}; }
Move go(long n) { return {MoveKind::GoTo, n}; }

// Ten records; 1, 4, 5 and 10 deleted: the first, two in a row and the last.
constexpr int kRecords = 10;
const int kDeleted[] = {1, 4, 5, 10};

const std::vector<std::vector<Move>> kSequences = {
    {top(), skip(1), skip(1), skip(1), skip(-1), skip(-1)},
    {top(), skip(-1), skip(-1), skip(1), skip(0)},
    {bottom(), skip(1), skip(1), skip(-1), skip(-1)},
    {top(), skip(100), skip(-1), skip(-100), skip(2)},
    {bottom(), skip(-3), skip(3), skip(1), skip(-2)},
    {go(6), skip(-1), skip(-1), skip(1)},
    {go(3), skip(1), go(9), skip(1), skip(0), skip(-1)},
    {go(0), skip(-1)},
    {go(999), skip(-1), skip(1)},
    {go(11), skip(-12), skip(12)},
};

struct Seen {
  double recNo;
  bool bof;
  bool eof;
  std::string code;
  bool operator==(const Seen&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Seen& s) {
  return os << "{recno " << s.recNo << (s.bof ? " bof" : "") << (s.eof ? " eof" : "") << " '"
            << s.code << "'}";
}

class BrowseParity : public AdsFixture {
 protected:
  void SetUp() override {
    AdsFixture::SetUp();
    dbf::startDBFCDX();
    registerFamily();
    makeTable("TESTE1.DBF", "DBFCDX", "TESTE1", "TESTE1");
    makeTable("TESTE2.DBF", "ADSCDX", openName("TESTE2"), "TESTE2");
    rt::changeSetting(rt::SET_DELETED, rt::Value(true));
  }

  void makeTable(const std::string& file, const std::string& driver, const std::string& openName,
                 const std::string& alias) {
    ASSERT_TRUE(create(file, driver));
    ASSERT_TRUE(use(driver, openName, alias));
    fill(alias, kRecords);
    for (int r : kDeleted) {
      tbl::inAlias(alias, [r] {
        tbl::DBGOTO({rt::Value(r)});
        return tbl::DBDELETE({});
      });
    }
  }

  static std::vector<Seen> run(const std::string& alias, const std::vector<Move>& moves) {
    std::vector<Seen> seen;
    for (const Move& m : moves) {
      tbl::inAlias(alias, [&m] {
        switch (m.kind) {
          case MoveKind::Top: return tbl::DBGOTOP({});
          case MoveKind::Bottom: return tbl::DBGOBOTTOM({});
          case MoveKind::Skip: return tbl::DBSKIP({rt::Value(m.n)});
          case MoveKind::GoTo: return tbl::DBGOTO({rt::Value(m.n)});
        }
        return rt::Value();
      });
      Seen s;
      tbl::inAlias(alias, [&s] {
        s.recNo = tbl::RECNO({}).asNumber();
        s.bof = tbl::BOF({}).asLogical();
        s.eof = tbl::EOF_({}).asLogical();
        return rt::Value();
      });
      s.code = tbl::fieldRead(alias, "CODIGO").asText();
      seen.push_back(s);
    }
    return seen;
  }
};

TEST_F(BrowseParity, EngineDriverMovesLikeTheLocalDriver) {
  for (std::size_t i = 0; i < kSequences.size(); ++i) {
    const std::vector<Seen> local = run("TESTE1", kSequences[i]);
    const std::vector<Seen> engine = run("TESTE2", kSequences[i]);
    ASSERT_EQ(engine.size(), local.size());
    for (std::size_t k = 0; k < local.size(); ++k) {
      EXPECT_EQ(engine[k], local[k]) << "sequence " << i << ", move " << k;
    }
  }
  EXPECT_TRUE(raised.empty());
}

TEST_F(BrowseParity, EmptyTablesMoveAlike) {
  for (const char* alias : {"TESTE1", "TESTE2"}) {
    tbl::inAlias(alias, [] { return tbl::DBCLOSEAREA({}); });
  }
  ASSERT_TRUE(create("EMPTY1.DBF", "DBFCDX"));
  ASSERT_TRUE(use("DBFCDX", "EMPTY1", "EMPTY1"));
  ASSERT_TRUE(create("EMPTY2.DBF", "ADSCDX"));
  ASSERT_TRUE(use("ADSCDX", openName("EMPTY2"), "EMPTY2"));
  const std::vector<Move> moves = {top(), bottom(), skip(1), skip(-1), go(1), go(0), skip(0)};
  const std::vector<Seen> local = run("EMPTY1", moves);
  const std::vector<Seen> engine = run("EMPTY2", moves);
  for (std::size_t k = 0; k < local.size(); ++k) {
    EXPECT_EQ(engine[k], local[k]) << "move " << k;
  }
}

TEST_F(BrowseParity, GoToAHiddenRecordKeepsItsNumberAtTheEnd) {
  // The engine does not stand on a record that its settings hide; the area
  // keeps the number asked for, as the local driver does, but at the end.
  const std::vector<Seen> seen = run("TESTE2", {go(4), skip(-1), go(10)});
  EXPECT_EQ(seen[0], (Seen{4, false, true, "   "}));
  EXPECT_EQ(seen[1], (Seen{9, false, false, "009"}));
  EXPECT_EQ(seen[2], (Seen{10, false, true, "   "}));
}

TEST_F(BrowseParity, BothDriversHideTheDeletedRecords) {
  // Anchors, so that both drivers agreeing on a wrong answer is caught too.
  for (const char* alias : {"TESTE1", "TESTE2"}) {
    SCOPED_TRACE(alias);
    const std::vector<Seen> seen =
        run(alias, {top(), skip(1), skip(1), skip(-1), skip(-5), bottom(), skip(1)});
    EXPECT_EQ(seen[0], (Seen{2, false, false, "002"}));
    EXPECT_EQ(seen[1], (Seen{3, false, false, "003"}));
    EXPECT_EQ(seen[2], (Seen{6, false, false, "006"}));  // 4 and 5 passed over
    EXPECT_EQ(seen[3], (Seen{3, false, false, "003"}));
    EXPECT_EQ(seen[4], (Seen{2, true, false, "002"}));   // back to the top, BOF set
    EXPECT_EQ(seen[5], (Seen{9, false, false, "009"}));
    EXPECT_EQ(seen[6].eof, true);
    EXPECT_EQ(seen[6].code, "   ");
  }
}

}  // namespace
}  // namespace adstest
