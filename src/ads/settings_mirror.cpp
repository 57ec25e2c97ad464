#include "ads/settings_mirror.h"

#include <cstdint>

#include "ads/engine_api.h"
#include "runtime/settings.h"

namespace ads {

namespace {

// A setting's number as the engine's 16-bit argument (clamped, so that an
// out-of-range value cannot wrap into a different one).
std::uint16_t as16(double n) {
  if (!(n > 0)) return 0;
  return n >= 65535 ? 65535 : static_cast<std::uint16_t>(n);
}

std::uint16_t flag(bool b) { return b ? 1 : 0; }

}  // namespace

void mirrorSetting(int id) {
  // The engine's answer is not read: the run setting has changed already,
  // and a value the engine refuses (a date format it cannot read) leaves
  // the engine's copy as it was, with nothing the setting's caller could do.
  const EngineApi& e = engine();
  switch (id) {
    case rt::SET_DATEFORMAT:
      e.AdsSetDateFormat(rt::settingText(id).c_str());
      break;
    case rt::SET_DEFAULT:
      e.AdsSetDefault(rt::settingText(id).c_str());
      break;
    case rt::SET_DELETED:  // the setting hides deleted records; the engine is told whether to show them
      e.AdsShowDeleted(flag(!rt::settingLogical(id)));
      break;
    case rt::SET_EPOCH:
      e.AdsSetEpoch(as16(rt::settingNumber(id)));
      break;
    case rt::SET_EXACT:
      e.AdsSetExact(flag(rt::settingLogical(id)));
      break;
    case rt::SET_PATH:
      e.AdsSetSearchPath(rt::settingText(id).c_str());
      break;
    case rt::SET_DECIMALS:
      e.AdsSetDecimals(as16(rt::settingNumber(id)));
      break;
    default:
      break;
  }
}

void pushMirroredSettings() {
  for (int id : {rt::SET_DATEFORMAT, rt::SET_DEFAULT, rt::SET_DELETED, rt::SET_EPOCH,
                 rt::SET_EXACT, rt::SET_PATH, rt::SET_DECIMALS}) {
    mirrorSetting(id);
  }
}

}  // namespace ads
