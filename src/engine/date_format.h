// A date format as the engine's date format setting gives it: "DD", "MM"
// and "YY" or "YYYY" (any case), each once, between other characters that
// stand for themselves ("dd/mm/yyyy", "yyyy-mm-dd", "mm/dd/yy"). A date
// field holds "YYYYMMDD", or 8 spaces for an empty date.
#pragma once

#include <string>
#include <string_view>

namespace engine {

class DateFormat {
 public:
  // The engine's initial format, "MM/DD/YY".
  DateFormat();
  // False (and *out unchanged) for a text that is no date format.
  static bool parse(std::string_view text, DateFormat* out);

  // The 8 field bytes as text in this format; an empty date gives spaces
  // in place of the digits.
  std::string show(const char* field) const;
  // Reads a text in this format into the 8 field bytes. A blank text gives
  // an empty date; a two-digit year is placed in the hundred years that
  // start with `epoch`. False for a text that is no valid date.
  bool read(std::string_view text, int epoch, char* field) const;

 private:
  std::string pattern_;  // upper case
};

}  // namespace engine
