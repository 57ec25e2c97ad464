// The texts rule of the message boxes and the code-page decoders.
#include <gtest/gtest.h>

#include <QList>

#include "casement/text_codec.h"

namespace {

struct Utf8Case {
  const char* name;
  std::string bytes;
  bool wellFormed;
  bool wide;
};

class Utf8Rule : public ::testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8Rule, WellFormedAndWide) {
  const Utf8Case& c = GetParam();
  EXPECT_EQ(cas::isWellFormedUtf8(c.bytes), c.wellFormed);
  EXPECT_EQ(cas::takesWidePath(c.bytes), c.wide);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Utf8Rule,
    ::testing::Values(
        Utf8Case{"empty", "", true, false},
        Utf8Case{"ascii", "A seguir", true, false},
        Utf8Case{"two_byte", "Aten\xC3\xA7\xC3\xA3o", true, true},
        Utf8Case{"three_byte", "\xE2\x82\xAC", true, true},
        Utf8Case{"four_byte", "\xF0\x9F\x98\x80", true, true},
        Utf8Case{"overlong_two", "\xC0\xAF", true, true},
        Utf8Case{"overlong_three", "\xE0\x80\xAF", true, true},
        Utf8Case{"latin1_byte", "Aten\xE7\xE3o", false, false},
        Utf8Case{"stray_continuation", "a\x80", false, false},
        Utf8Case{"truncated_at_end", "ab\xC3", false, false},
        Utf8Case{"short_sequence", "\xE2\x82x", false, false},
        Utf8Case{"lead_f8", "\xF8\x88\x80\x80\x80", false, false},
        Utf8Case{"lead_ff", "\xFF", false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BoxTexts, EitherWideTextTakesBothWide) {
  // The program's own call: both UTF-8.
  cas::BoxTexts both = cas::boxTexts("A seguir ser\xC3\xA1 mostrado", "Aten\xC3\xA7\xC3\xA3o");
  EXPECT_EQ(both.path, cas::TextPath::Wide);
  EXPECT_EQ(both.text, QString::fromUtf8("A seguir será mostrado"));
  EXPECT_EQ(both.caption, QString::fromUtf8("Atenção"));

  // Only the caption is UTF-8: the text, an ANSI one, is decoded as ANSI.
  cas::BoxTexts captionOnly = cas::boxTexts("Pre\xE7o \x80", "Aten\xC3\xA7\xC3\xA3o");
  EXPECT_EQ(captionOnly.path, cas::TextPath::Wide);
  EXPECT_EQ(captionOnly.text, QString::fromUtf8("Preço €"));
  EXPECT_EQ(captionOnly.caption, QString::fromUtf8("Atenção"));

  // Only the text is UTF-8; the caption's high byte is ANSI.
  cas::BoxTexts textOnly = cas::boxTexts("\xE2\x82\xAC 5", "Pre\xE7o");
  EXPECT_EQ(textOnly.path, cas::TextPath::Wide);
  EXPECT_EQ(textOnly.text, QString::fromUtf8("€ 5"));
  EXPECT_EQ(textOnly.caption, QString::fromUtf8("Preço"));
}

TEST(BoxTexts, NeitherWideGoesByteForByteThroughAnsi) {
  // "Ã§" is what the UTF-8 bytes of "ç" read as in the ANSI code page: a
  // malformed neighbour sends well-formed-looking bytes that way too.
  cas::BoxTexts ansi = cas::boxTexts("\xC3\xA7\xE7", "Information");
  EXPECT_EQ(ansi.path, cas::TextPath::Ansi);
  EXPECT_EQ(ansi.text, QString::fromUtf8("Ã§ç"));
  EXPECT_EQ(ansi.caption, QString("Information"));

  cas::BoxTexts plain = cas::boxTexts("hello", "Information");
  EXPECT_EQ(plain.path, cas::TextPath::Ansi);
  EXPECT_EQ(plain.text, QString("hello"));
}

TEST(TextCodec, OverlongFormsDecodeToTheirCodePoint) {
  EXPECT_EQ(cas::decodeUtf8("\xC0\xAF"), QString("/"));
  EXPECT_EQ(cas::decodeUtf8("\xE0\x81\x81"), QString("A"));
  // Beyond U+10FFFF and surrogate halves: replacement characters.
  EXPECT_EQ(cas::decodeUtf8("\xF7\xBF\xBF\xBF"), QString(QChar(0xFFFD)));
  EXPECT_EQ(cas::decodeUtf8("\xED\xA0\x80"), QString(QChar(0xFFFD)));
  EXPECT_EQ(cas::decodeUtf8("\xF0\x9F\x98\x80").toUcs4(), QList<uint>{0x1F600});
}

TEST(TextCodec, Windows1252RoundTrip) {
  std::string all;
  for (int b = 1; b < 256; ++b) all.push_back(static_cast<char>(b));
  const QString decoded = cas::decodeWindows1252(all);
  EXPECT_EQ(decoded.size(), 255);
  EXPECT_EQ(decoded[0x80 - 1], QChar(0x20AC));  // the euro sign
  EXPECT_EQ(decoded[0x81 - 1], QChar(0x0081));  // unassigned: its own number
  EXPECT_EQ(decoded[0xE7 - 1], QChar(0x00E7));
  EXPECT_EQ(cas::encodeWindows1252(decoded), all);
  EXPECT_EQ(cas::encodeWindows1252(QString::fromUtf8("a€ç日")), std::string("a\x80\xE7?"));
}

}  // namespace
