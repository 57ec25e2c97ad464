/*
 * Builds and runs the MSGINFO information box. msgInfoText renders the first argument as the
 * platform writes that kind of value, and msgInfoCaption picks the caption. boxTexts then chooses
 * how both byte texts are decoded for Qt. execMessageBox runs the box modally and, in automated
 * runs, takes its answer from the automation.
 */
#include "casement/msginfo/msginfo.h"

#include <QApplication>
#include <cstdio>

#include "casement/automation.h"
#include "casement/casement.h"
#include "casement/message_box.h"
#include "casement/text_codec.h"
#include "runtime/settings.h"
#include "runtime/text.h"

namespace cas {
namespace {

std::string numberText(double n) {
  char buf[64];
  // Prints with ten decimals, then cuts trailing zeros and a bare point: 2.5 gives "2.5000000000",
  // then "2.5"; 3 gives "3.", then "3". A tiny or negative zero such as -1e-12 prints
  // "-0.0000000000" and ends as "-0", which becomes "0".
  std::snprintf(buf, sizeof buf, "%.10f", n);
  std::string s = buf;
  s.erase(s.find_last_not_of('0') + 1);
  if (!s.empty() && s.back() == '.') s.pop_back();
  return s == "-0" ? "0" : s;
}

}  // namespace

std::string msgInfoCaption(const rt::Args& args) {
  return args.size() == 2 && !args[1].isNil() ? msgInfoText(args[1]) : "Information";
}

std::string msgInfoText(const rt::Value& value) {
  switch (value.type()) {
    case rt::Type::Text:
      return value.asText();
    case rt::Type::Number:
      return numberText(value.asNumber());
    case rt::Type::Logical:
      return value.asLogical() ? ".T." : ".F.";
    case rt::Type::Date:
      return rt::formatDate(value.asDate(), rt::settingText(rt::SET_DATEFORMAT));
    case rt::Type::List:
      return "{ Array }";
    case rt::Type::Nil:
      break;
  }
  return "NIL";
}

rt::Value MSGINFO(const rt::Args& args) {
  ensureApplication();
  const BoxTexts texts = boxTexts(msgInfoText(rt::arg(args, 0)), msgInfoCaption(args));
  QMessageBox box(QMessageBox::Information, texts.caption, texts.text, QMessageBox::Ok,
                  QApplication::activeWindow());
  box.setTextFormat(Qt::PlainText);
  execMessageBox(box, "msginfo");
  return {};
}

}  // namespace cas
