/*
 * Converts between a table field's values and the text the browse grid shows and edits. Display
 * text depends on the value's type and on the field's kind, width and decimals. Edit text trims
 * that display text, and fieldValueFromText goes the other way, with parseDate reading dates in
 * the order the date format setting gives. isNumericKind groups the number kinds for display
 * width, trimming and parsing alike, while fieldDisplayChars sizes a column from the field alone.
 */
#include "casement/browse/browse_field_text.h"

#include <QDate>
#include <QRegularExpression>
#include <cstdio>
#include <string>

#include "casement/text_codec.h"
#include "runtime/settings.h"
#include "runtime/text.h"

namespace cas {
namespace {

constexpr int kLogicalChars = 3;        // ".T." / ".F."
constexpr int kBinaryNumberChars = 20;  // sign and the 19 digits of a 64-bit value

bool isNumericKind(tbl::FieldKind k) {
  using K = tbl::FieldKind;
  return k == K::Numeric || k == K::Integer || k == K::Double || k == K::AutoInc ||
         k == K::Currency || k == K::CurrencyDouble || k == K::RowVersion;
}

QString numberText(const tbl::Field& field, double n) {
  char buf[128];
  // A Numeric field with a width is printed right-aligned in that width; if the text is longer it
  // becomes that many asterisks. With width 5 and 2 decimals, 3.5 gives " 3.50", while 1234.5
  // gives "1234.50" and so "*****". Other fields print their decimals without padding.
  if (field.kind == tbl::FieldKind::Numeric && field.width > 0) {
    const int width = field.width;
    std::snprintf(buf, sizeof buf, "%*.*f", width, static_cast<int>(field.decimals), n);
    if (static_cast<int>(std::string(buf).size()) > width) return QString(width, QChar('*'));
  } else {
    std::snprintf(buf, sizeof buf, "%.*f", static_cast<int>(field.decimals), n);
  }
  return QString::fromLatin1(buf);
}

// Day, month and year from a text, in the order the date format names
// them; two-digit years follow the epoch (setting 5).
bool parseDate(const QString& text, rt::Date* out) {
  // A blank text is an empty date and is accepted.
  if (text.trimmed().isEmpty()) {
    *out = rt::Date{};
    return true;
  }
  const QString format = QString::fromStdString(rt::settingText(rt::SET_DATEFORMAT)).toUpper();
  // order keeps the first D, M and Y in the format, so "MM/DD/YYYY" gives "MDY"; a format lacking
  // one makes every non-blank date fail.
  QString order;
  for (QChar c : format) {
    if ((c == 'D' || c == 'M' || c == 'Y') && !order.contains(c)) order.append(c);
  }
  // The first three digit runs are taken, whatever separates them; fewer than three fail, and any
  // further ones are ignored.
  const auto groups = QRegularExpression("\\d+").globalMatch(text);
  int values[3] = {0, 0, 0};
  int count = 0;
  for (auto it = groups; it.hasNext() && count < 3;) values[count++] = it.next().captured().toInt();
  if (count != 3 || order.size() != 3) return false;
  int day = 0, month = 0, year = 0;
  for (int i = 0; i < 3; ++i) {
    if (order[i] == 'D') day = values[i];
    if (order[i] == 'M') month = values[i];
    if (order[i] == 'Y') year = values[i];
  }
  // A two-digit year falls in the hundred years starting at the epoch: with epoch 1950, 24 gives
  // 1924, which is below 1950 and so becomes 2024, while 75 gives 1975.
  if (year < 100) {
    const int epoch = static_cast<int>(rt::settingNumber(rt::SET_EPOCH));
    year += epoch / 100 * 100;
    if (year < epoch) year += 100;
  }
  // Impossible dates such as day 31 of month 2 are rejected.
  if (!QDate::isValid(year, month, day)) return false;
  *out = rt::makeDate(year, month, day);
  return true;
}

}  // namespace

QString fieldDisplayText(const tbl::Field& field, const rt::Value& value) {
  switch (value.type()) {
    case rt::Type::Text:
      return decodeWindows1252(value.asText());
    case rt::Type::Number:
      return numberText(field, value.asNumber());
    case rt::Type::Logical:
      return value.asLogical() ? ".T." : ".F.";
    case rt::Type::Date:
      return QString::fromStdString(
          rt::formatDate(value.asDate(), rt::settingText(rt::SET_DATEFORMAT)));
    case rt::Type::List:
    // Lists and nil show as empty text.
    case rt::Type::Nil:
      break;
  }
  return {};
}

int fieldDisplayChars(const tbl::Field& field) {
  using K = tbl::FieldKind;
  switch (field.kind) {
    case K::Date:  // every date takes the same length in the date format
      return static_cast<int>(rt::formatDate(rt::makeDate(2000, 12, 31),
                                             rt::settingText(rt::SET_DATEFORMAT)).size());
    case K::Logical:
      return kLogicalChars;
    case K::Numeric:
      return field.width;
    default:
      if (!isNumericKind(field.kind)) return field.width;
      // Other number kinds take 20 characters plus a point and their decimals, so 2 decimals give
      // 23; any remaining kind takes its width.
      return kBinaryNumberChars + (field.decimals > 0 ? field.decimals + 1 : 0);
  }
}

bool fieldIsEditable(const tbl::Field& field) {
  using K = tbl::FieldKind;
  switch (field.kind) {
    case K::Character: case K::VarLength: case K::Numeric: case K::Integer:
    case K::Double: case K::Currency: case K::CurrencyDouble: case K::Logical:
    case K::Date:
      return true;
    default:
      return false;
  }
}

QString fieldEditText(const tbl::Field& field, const rt::Value& value) {
  QString text = fieldDisplayText(field, value);
  // Numbers lose blanks on both sides; other kinds lose only trailing spaces, so leading blanks of
  // character data stay.
  if (isNumericKind(field.kind)) return text.trimmed();
  while (!text.isEmpty() && text.back() == ' ') text.chop(1);
  return text;
}

bool fieldValueFromText(const tbl::Field& field, const QString& text, rt::Value* out) {
  using K = tbl::FieldKind;
  if (isNumericKind(field.kind)) {
    const QString t = text.trimmed();
    // A blank number stores 0; otherwise the whole trimmed text must read as a double, so "12a"
    // fails.
    if (t.isEmpty()) {
      *out = 0.0;
      return true;
    }
    bool ok = false;
    const double n = t.toDouble(&ok);
    if (ok) *out = n;
    return ok;
  }
  if (field.kind == K::Logical) {
    // Dots are dropped, so ".T.", "t" and "y" all read as true, and a blank reads as false.
    const QString t = text.trimmed().toUpper().remove('.');
    if (t == "T" || t == "Y") *out = true;
    else if (t == "F" || t == "N" || t.isEmpty()) *out = false;
    else return false;
    return true;
  }
  if (field.kind == K::Date) {
    rt::Date d;
    if (!parseDate(text, &d)) return false;
    *out = d;
    return true;
  }
  *out = encodeWindows1252(text);
  return true;
}

}  // namespace cas
