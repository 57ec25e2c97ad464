// Work areas of the local driver family.
#include "dbf/dbf_drivers.h"

#include "dbf/dbf_area.h"

namespace dbf {

std::unique_ptr<tbl::WorkArea> DbfDriver::newArea() { return std::make_unique<DbfArea>(this); }

}  // namespace dbf
