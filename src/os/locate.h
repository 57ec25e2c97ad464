// Where a table file name reaches the operating system: the default
// extension for a name without one, and the look-up of a name without a
// folder part in the default folder, then each folder of the search path.
#pragma once

#include <string>

#include "os/env.h"

namespace os {

// Adds `extension` (with its dot) when addExtension is set and the name has
// none. For a name without a folder part ("\", "/", ":"), the first folder
// that holds a file of that name (any case) wins: defaultFolder, then each
// folder of searchPath (separated by ";" or ","); when none does, the name
// goes in defaultFolder ("" = the current folder). Returns the name to use.
std::string locateTableFile(const std::string& name, const std::string& extension,
                            bool addExtension, const std::string& defaultFolder,
                            const std::string& searchPath, Env* env);

}  // namespace os
