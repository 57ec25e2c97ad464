/*
 * One process-wide Options value, handed out by reference and reset only for tests.
 */
#include "ads/options.h"

namespace ads {

namespace {
Options gOptions;
}

Options& options() { return gOptions; }

void resetOptionsForTests() { gOptions = Options{}; }

}  // namespace ads
