// The routines that read and change the family's options.
#include <cmath>

#include "ads/ads_start.h"
#include "ads/engine_api.h"
#include "ads/options.h"

namespace ads {

namespace {

constexpr double kNoServerType = 999999;  // ADSSETSERVERTYPE without an argument

// A whole number from lo to hi, or -1.
long wholeInRange(const rt::Value& v, long lo, long hi) {
  if (!v.isNumber()) return -1;
  const double n = v.asNumber();
  // A fraction, a value below lo or above hi gives -1; with lo 1 and hi 4, 2.5 and 5 both give -1,
  // while 4 gives 4.
  if (n != std::floor(n) || n < lo || n > hi) return -1;
  return static_cast<long>(n);
}

}  // namespace

rt::Value ADSSETFILETYPE(const rt::Args& args) {
  Options& o = options();
  const rt::Value old(static_cast<int>(o.tableType));
  const long type = wholeInRange(rt::arg(args, 0), 1, 4);
  // The old type is returned either way; -1 from an invalid argument leaves the type as it was.
  if (type > 0) o.tableType = static_cast<std::uint16_t>(type);
  return old;
}

rt::Value ADSLOCKING(const rt::Args& args) {
  Options& o = options();
  const rt::Value old(o.lockType == 1);
  const rt::Value& a = rt::arg(args, 0);
  // Nil leaves the setting alone; false or any value that is not a logical sets 0.
  if (!a.isNil()) o.lockType = (a.isLogical() && a.asLogical()) ? 1 : 0;
  return old;
}

rt::Value ADSSETSERVERTYPE(const rt::Args& args) {
  const rt::Value& a = rt::arg(args, 0);
  if (!a.isNumber()) return rt::Value(kNoServerType);
  const double n = a.asNumber();
  // A fraction is truncated (3.7 gives 3); a value outside 1..65535 is passed on as 0.
  const std::uint16_t type = n > 0 && n < 65536 ? static_cast<std::uint16_t>(n) : 0;
  return rt::Value(static_cast<double>(engine().AdsSetServerType(type)));
}

rt::Value ADSRIGHTSCHECK(const rt::Args& args) {
  Options& o = options();
  const rt::Value old(o.rightsCheck == 1);
  const rt::Value& a = rt::arg(args, 0);
  // True stores 1 and false 2, so the old value reads true only when it was 1.
  if (a.isLogical()) o.rightsCheck = a.asLogical() ? 1 : 2;
  return old;
}

rt::Value ADSSETCHARTYPE(const rt::Args& args) {
  Options& o = options();
  const rt::Value old(static_cast<int>(o.charType));
  const long type = wholeInRange(rt::arg(args, 0), 1, 118);
  if (type > 0) o.charType = static_cast<std::uint16_t>(type);
  const rt::Value& oem = rt::arg(args, 1);
  // The text flag is set apart from the type, so a valid logical takes effect even when the type
  // is refused.
  if (oem.isLogical()) o.oemText = oem.asLogical();
  return old;
}

rt::Value ADSTESTRECLOCKS(const rt::Args& args) {
  Options& o = options();
  const rt::Value old(o.testRecLocks);
  const rt::Value& a = rt::arg(args, 0);
  if (a.isLogical()) o.testRecLocks = a.asLogical();
  return old;
}

}  // namespace ads
