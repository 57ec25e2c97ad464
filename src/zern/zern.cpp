// The module name table of ZERN, its registration and its static
// initialiser. The table is the module's link to the platform: the entries
// that name platform routines are bound here, at build time; the requests
// (8 to 15) are never called and only pull their drivers and routines into
// the program; the names without a routine are MAIN's variable, aliases and
// fields.
#include "zern/zern.h"

#include "ads/ads_start.h"
#include "casement/casement.h"
#include "dbf/dbf_start.h"
#include "runtime/files.h"
#include "runtime/settings.h"
#include "runtime/text.h"
#include "table/tables.h"

namespace zern {
namespace {

using namespace rt;

constexpr std::uint16_t kPublic = FS_PUBLIC;                                  // 0x0001
constexpr std::uint16_t kDeferred = FS_PUBLIC | FS_DEFERRED;                  // 0x0801
constexpr std::uint16_t kStartRoutine = FS_PUBLIC | FS_FIRST | FS_LOCAL;      // 0x0205
constexpr std::uint16_t kStaticInit = FS_STATIC | FS_INIT | FS_EXIT;          // 0x001A

Symbol gTable[kEntryCount] = {
    {"DIVERTCONSTRUCTORCALL", kDeferred, nullptr, nullptr},
    {"GETPROCADD", kPublic, cas::GETPROCADD, nullptr},
    {"TACTIVEX", kPublic, cas::TACTIVEX, nullptr},
    {"ERRORSYS", kPublic, cas::ERRORSYS, nullptr},
    {"MAIN", kStartRoutine, zern::MAIN, nullptr},
    {"SET", kPublic, rt::SET, nullptr},
    {"__SETCENTURY", kPublic, rt::__SETCENTURY, nullptr},
    {"SETHANDLECOUNT", kPublic, rt::SETHANDLECOUNT, nullptr},
    {"DBFCDX", kPublic, dbf::DBFCDX, nullptr},
    {"DBFFPT", kPublic, dbf::DBFFPT, nullptr},
    {"DESCEND", kPublic, rt::DESCEND, nullptr},
    {"ADS", kPublic, ads::ADS, nullptr},
    {"ADSKEYNO", kPublic, ads::ADSKEYNO, nullptr},
    {"ADSKEYCOUNT", kPublic, ads::ADSKEYCOUNT, nullptr},
    {"ADSGETRELKEYPOS", kPublic, ads::ADSGETRELKEYPOS, nullptr},
    {"ADSSETRELKEYPOS", kPublic, ads::ADSSETRELKEYPOS, nullptr},
    {"RDDREGISTER", kPublic, tbl::RDDREGISTER, nullptr},
    {"ADSSETFILETYPE", kPublic, ads::ADSSETFILETYPE, nullptr},
    {"ADSLOCKING", kPublic, ads::ADSLOCKING, nullptr},
    {"ADSSETSERVERTYPE", kPublic, ads::ADSSETSERVERTYPE, nullptr},
    {"RDDSETDEFAULT", kPublic, tbl::RDDSETDEFAULT, nullptr},
    {"FILE", kPublic, rt::FILE, nullptr},
    {"DBCREATE", kPublic, tbl::DBCREATE, nullptr},
    {"DBUSEAREA", kPublic, tbl::DBUSEAREA, nullptr},
    {"N", kPublic, nullptr, nullptr},
    {"TESTE1", kPublic, nullptr, nullptr},
    {"DBAPPEND", kPublic, tbl::DBAPPEND, nullptr},
    {"STRZERO", kPublic, rt::STRZERO, nullptr},
    {"CODIGO", kPublic, nullptr, nullptr},
    {"REPLICATE", kPublic, rt::REPLICATE, nullptr},
    {"DESCRICAO", kPublic, nullptr, nullptr},
    {"MSGINFO", kPublic, cas::MSGINFO, nullptr},
    {"DBGOTOP", kPublic, tbl::DBGOTOP, nullptr},
    {"BROWSE", kPublic, cas::BROWSE, nullptr},
    {"DBCLOSEAREA", kPublic, tbl::DBCLOSEAREA, nullptr},
    {"TRUENAME", kPublic, rt::TRUENAME, nullptr},
    {"TESTE2", kPublic, nullptr, nullptr},
    {"(_INITSTATICS00001)", kStaticInit, zern::initStatics, nullptr},
};

Module* gModule = nullptr;

}  // namespace

Symbol* nameTable() { return gTable; }

Module* module() { return gModule; }

void registerModule() {
  gModule = rt::registerModule(gTable, kEntryCount, kModuleName,
                               rt::kModuleFormatVersion, 0);
}

// The module's one static variable, which nothing reads, starts as an
// empty list.
Value initStatics(const Args&) {
  gModule->statics.assign(1, Value(List{}));
  return {};
}

}  // namespace zern
