// Text and date routines of the platform.
#pragma once

#include <string>

#include "runtime/value.h"

namespace rt {

Value STRZERO(const Args& args);    // number, width, decimals: digits with leading zeros
Value REPLICATE(const Args& args);  // text, count
Value DESCEND(const Args& args);    // inverted value for descending keys

// Today by the computer's local clock.
Date today();
Date makeDate(int year, int month, int day);
void splitDate(Date d, int* year, int* month, int* day);

// A date as text in a date format such as "DD/MM/YYYY" or "mm/dd/yy".
std::string formatDate(Date d, const std::string& format);

}  // namespace rt
