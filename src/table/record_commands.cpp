// The commands that work on the table of the current area. The ones that
// act on a table raise "Workarea not in use" when the current area holds
// none and do nothing; the ones that only ask answer with an empty value
// (0, false, "", Nil) then, so that they are safe to call anywhere.
#include "table/command_support.h"
#include "table/tables.h"

namespace tbl {

namespace {

// Argument i as a whole number, or `otherwise` when it is not a number.
long wholeArg(const rt::Args& args, std::size_t i, long otherwise) {
  const rt::Value& v = rt::arg(args, i);
  return v.isNumber() ? static_cast<long>(v.asNumber()) : otherwise;
}

// The ordinal of argument 0 when it names a field of the area, else 0.
std::uint16_t fieldArg(WorkArea* area, const rt::Args& args) {
  const long ordinal = wholeArg(args, 0, 0);
  std::uint16_t count = 0;
  if (!area->fieldCount(&count) || ordinal < 1 || ordinal > count) return 0;
  return static_cast<std::uint16_t>(ordinal);
}

}  // namespace

// DBAPPEND([releaseLocks]): releaseLocks is true unless a logical says otherwise.
rt::Value DBAPPEND(const rt::Args& args) {
  setNetErr(false);
  WorkArea* area = areaInUse("DBAPPEND");
  if (!area) return false;
  const rt::Value& release = rt::arg(args, 0);
  return area->append(release.isLogical() ? release.asLogical() : true);
}

rt::Value DBGOTOP(const rt::Args&) {
  if (WorkArea* area = areaInUse("DBGOTOP")) area->goTop();
  return {};
}

rt::Value DBGOBOTTOM(const rt::Args&) {
  if (WorkArea* area = areaInUse("DBGOBOTTOM")) area->goBottom();
  return {};
}

// DBSKIP([count]): one record forward unless a number says otherwise.
rt::Value DBSKIP(const rt::Args& args) {
  if (WorkArea* area = areaInUse("DBSKIP")) area->skip(wholeArg(args, 0, 1));
  return {};
}

rt::Value DBGOTO(const rt::Args& args) {
  WorkArea* area = areaInUse("DBGOTO");
  if (!area) return {};
  const long recNo = wholeArg(args, 0, -1);
  if (recNo < 0) {
    raiseCommandError(rt::EG_ARG, rt::SUB_CMD_BADARGUMENT, "DBGOTO");
    return {};
  }
  area->goTo(static_cast<std::uint32_t>(recNo));
  return {};
}

// Closing an area that holds no table is no error.
rt::Value DBCLOSEAREA(const rt::Args&) {
  closeArea(currentAreaNumber());
  return {};
}

rt::Value DBDELETE(const rt::Args&) {
  if (WorkArea* area = areaInUse("DBDELETE")) area->deleteRecord();
  return {};
}

rt::Value __DBPACK(const rt::Args&) {
  if (WorkArea* area = areaInUse("__DBPACK")) area->pack();
  return {};
}

// DBRLOCK([recNo]): without a number, releases every lock and locks the
// current record; with one, locks that record and keeps the other locks.
rt::Value DBRLOCK(const rt::Args& args) {
  WorkArea* area = areaInUse("DBRLOCK");
  if (!area) return false;
  const long recNo = wholeArg(args, 0, -1);
  if (recNo >= 0) return area->lock(LockKind::Record, static_cast<std::uint32_t>(recNo));
  std::uint32_t current = 0;
  return area->recNo(&current) && area->lock(LockKind::RecordOnly, current);
}

rt::Value DBUNLOCK(const rt::Args&) {
  if (WorkArea* area = areaInUse("DBUNLOCK")) area->unlock(0);
  return {};
}

rt::Value RECNO(const rt::Args&) {
  std::uint32_t recNo = 0;
  WorkArea* area = currentArea();
  return area && area->recNo(&recNo) ? static_cast<double>(recNo) : 0.0;
}

rt::Value RECCOUNT(const rt::Args&) {
  std::uint32_t count = 0;
  WorkArea* area = currentArea();
  return area && area->recCount(&count) ? static_cast<double>(count) : 0.0;
}

rt::Value BOF(const rt::Args&) {
  WorkArea* area = currentArea();
  return area && area->bof();
}

rt::Value EOF_(const rt::Args&) {
  WorkArea* area = currentArea();
  return area && area->eof();
}

rt::Value DELETED(const rt::Args&) {
  bool deleted = false;
  WorkArea* area = currentArea();
  return area && area->deleted(&deleted) && deleted;
}

rt::Value FCOUNT(const rt::Args&) {
  std::uint16_t count = 0;
  WorkArea* area = currentArea();
  return area && area->fieldCount(&count) ? static_cast<double>(count) : 0.0;
}

rt::Value FIELDNAME(const rt::Args& args) {
  WorkArea* area = currentArea();
  std::string name;
  if (!area) return "";
  const std::uint16_t ordinal = fieldArg(area, args);
  return ordinal && area->fieldName(ordinal, &name) ? name : "";
}

rt::Value FIELDGET(const rt::Args& args) {
  WorkArea* area = currentArea();
  rt::Value value;
  if (!area) return value;
  const std::uint16_t ordinal = fieldArg(area, args);
  return ordinal && area->getValue(ordinal, &value) ? value : rt::Value();
}

// FIELDPUT(ordinal, value): the value stored, or Nil when nothing was.
rt::Value FIELDPUT(const rt::Args& args) {
  WorkArea* area = areaInUse("FIELDPUT");
  if (!area) return {};
  const std::uint16_t ordinal = fieldArg(area, args);
  const rt::Value& value = rt::arg(args, 1);
  return ordinal && area->putValue(ordinal, value) ? value : rt::Value();
}

// ALIAS([area]): the alias of that area (default: the current one), "" when
// it holds no table.
rt::Value ALIAS(const rt::Args& args) {
  const long number = wholeArg(args, 0, currentAreaNumber());
  WorkArea* area = number >= 1 && number <= 65535 ? areaAt(static_cast<std::uint16_t>(number))
                                                  : nullptr;
  return area ? area->alias() : "";
}

}  // namespace tbl
