// The local driver family: DBF -> DBFFPT -> DBFCDX, DBFNTX and DBFBLOB.
// Every driver serves tables through the plain table's work area (DbfArea);
// the subclasses add names only: DBFFPT and DBFBLOB stand for the memo-file
// kinds and DBFNTX for single-order index files, none of which a table here
// uses, and DBFCDX adds the extension of its structural index file, which
// decides the structural-index flag of the header while automatic index
// opening (setting 45) is on. No driver writes a memo or an index file.
#pragma once

#include <memory>
#include <string>

#include "table/driver.h"

namespace dbf {

class DbfDriver : public tbl::Driver {
 public:
  explicit DbfDriver(std::string name = "DBF") : tbl::Driver(std::move(name)) {}
  std::unique_ptr<tbl::WorkArea> newArea() override;
  // Extension of the structural index file kept beside a table ("" none).
  virtual std::string structuralIndexExtension() const { return ""; }
};

class DbfFptDriver : public DbfDriver {
 public:
  explicit DbfFptDriver(std::string name = "DBFFPT") : DbfDriver(std::move(name)) {}
};

class DbfCdxDriver : public DbfFptDriver {
 public:
  DbfCdxDriver() : DbfFptDriver("DBFCDX") {}
  std::string structuralIndexExtension() const override { return ".cdx"; }
};

class DbfNtxDriver : public DbfFptDriver {
 public:
  DbfNtxDriver() : DbfFptDriver("DBFNTX") {}
};

class DbfBlobDriver : public DbfFptDriver {
 public:
  DbfBlobDriver() : DbfFptDriver("DBFBLOB") {}
};

}  // namespace dbf
