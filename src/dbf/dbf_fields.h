// The local driver's fields and the DBF descriptors (src/dbffile) they are
// stored as.
#pragma once

#include <string>

#include "dbffile/descriptor.h"
#include "table/workarea.h"

namespace dbf {

// A field name as a create takes it: cleaned as the file's names are
// (dbffile::cleanName), at most 63 characters; the descriptor keeps 10.
std::string cleanFieldName(const std::string& name);

dbffile::Descriptor descriptorOf(const tbl::Field& field);

// The field a well-formed descriptor defines (offset left 0).
tbl::Field fieldOf(const dbffile::Descriptor& descriptor);

}  // namespace dbf
