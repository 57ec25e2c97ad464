// Start hook and routines of the engine driver family.
#pragma once

#include "runtime/value.h"

namespace ads {

// Queues the family's at-init callback, which registers "ADS", "ADT",
// "ADSVFP", "ADSCDX", "ADSNTX" in this order.
void startADS();

rt::Value ADS(const rt::Args& args);              // does nothing; requests the family
rt::Value ADSSETFILETYPE(const rt::Args& args);
rt::Value ADSLOCKING(const rt::Args& args);
rt::Value ADSSETSERVERTYPE(const rt::Args& args);
rt::Value ADSRIGHTSCHECK(const rt::Args& args);
rt::Value ADSSETCHARTYPE(const rt::Args& args);
rt::Value ADSTESTRECLOCKS(const rt::Args& args);
rt::Value ADSKEYNO(const rt::Args& args);
rt::Value ADSKEYCOUNT(const rt::Args& args);
rt::Value ADSGETRELKEYPOS(const rt::Args& args);
rt::Value ADSSETRELKEYPOS(const rt::Args& args);

}  // namespace ads
