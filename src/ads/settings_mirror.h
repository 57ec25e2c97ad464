// The run settings that the table engine keeps a copy of: date format (4),
// default folder (7), deleted records (11), epoch (5), exactness (1),
// search path (6) and decimals (3). The engine learns them all at the
// family's first registration, then each one again after every change.
#pragma once

namespace ads {

// Makes the one engine call that hands setting id's current value to the
// engine; no call for a setting that is not mirrored.
void mirrorSetting(int id);

// Hands all seven to the engine, in the order 4, 7, 11, 5, 1, 6, 3.
void pushMirroredSettings();

}  // namespace ads
