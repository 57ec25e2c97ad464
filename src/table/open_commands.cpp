// The commands that register drivers and make or open tables.
#include "runtime/settings.h"
#include "table/area_table.h"
#include "table/command_support.h"
#include "table/driver.h"
#include "table/tables.h"

namespace tbl {

namespace {

// The driver named by argument i (the default driver when none is named);
// an unregistered name raises 1015 for the routine and gives nullptr.
Driver* namedDriver(const rt::Args& args, std::size_t i, const char* routine) {
  const std::string name = givenText(args, i);
  Driver* driver = findDriver(name.empty() ? defaultDriver() : name);
  if (!driver) raiseCommandError(rt::EG_ARG, rt::SUB_CMD_BADDRIVER, routine);
  return driver;
}

// A structure row: a list of at least four items, text, text, number, number.
bool isFieldRow(const rt::Value& row) {
  if (!row.isList()) return false;
  const rt::List& items = row.asList();
  return items.size() >= 4 && items[0].isText() && items[1].isText() && items[2].isNumber() &&
         items[3].isNumber();
}

bool readStructure(const rt::Value& structure, std::vector<FieldRow>* rows) {
  if (!structure.isList() || structure.asList().empty()) return false;
  for (const rt::Value& row : structure.asList()) {
    if (!isFieldRow(row)) return false;
    const rt::List& items = row.asList();
    rows->push_back({items[0].asText(), items[1].asText(), items[2].asNumber(),
                     items[3].asNumber()});
  }
  return true;
}

// Makes a new area of the driver in slot `number`; nullptr when the driver
// gives none.
WorkArea* newAreaIn(std::uint16_t number, Driver* driver) {
  std::unique_ptr<WorkArea> area = driver->newArea();
  if (!area) return nullptr;
  return TableLayer::place(number, std::move(area));
}

}  // namespace

// RDDREGISTER(name, type): registers the named driver unless it is
// registered already.
rt::Value RDDREGISTER(const rt::Args& args) {
  const std::string name = givenText(args, 0);
  if (name.empty() || registerDriver(name) == RegisterResult::Failed) {
    raiseCommandError(rt::EG_ARG, rt::SUB_CMD_BADDRIVER, "RDDREGISTER");
  }
  return {};
}

// RDDSETDEFAULT([name]): returns the default driver as it was; a name
// changes it when the driver is registered.
rt::Value RDDSETDEFAULT(const rt::Args& args) {
  const std::string old = defaultDriver();
  const std::string name = givenText(args, 0);
  if (!name.empty()) {
    if (findDriver(name)) {
      setDefaultDriver(name);
    } else {
      raiseCommandError(rt::EG_ARG, rt::SUB_CMD_BADDRIVER, "RDDSETDEFAULT");
    }
  }
  return old;
}

// DBCREATE(file, structure, driver, keepOpen, alias, delimiter, codePage,
// connection). The table is made in a new area, which is closed and freed
// again, and the area current before is current again, unless keepOpen is
// true: then the new area stays open under its alias and is current.
rt::Value DBCREATE(const rt::Args& args) {
  const std::string file = givenText(args, 0);
  std::vector<FieldRow> rows;
  if (file.empty() || !readStructure(rt::arg(args, 1), &rows)) {
    raiseCommandError(rt::EG_ARG, rt::SUB_CMD_BADSTRUCTURE, "DBCREATE");
    return false;
  }
  Driver* driver = namedDriver(args, 2, "DBCREATE");
  if (!driver) return false;
  const std::uint16_t before = currentAreaNumber();
  const std::uint16_t number = lowestFreeArea();
  if (number == 0) return false;
  WorkArea* area = newAreaIn(number, driver);
  if (!area) return false;
  selectArea(number);

  CreateInfo info;
  info.fileName = file;
  info.alias = givenText(args, 4);
  info.codePage = givenText(args, 6);
  info.connection = rt::arg(args, 7);
  bool made = area->defineFields(rows) && area->create(info);

  const bool keepOpen = rt::arg(args, 3).isLogical() && rt::arg(args, 3).asLogical();
  if (made && keepOpen) {
    if (area->alias().empty()) {
      made = area->bindAlias(info.alias.empty() ? aliasFromFileName(info.fileName) : info.alias);
    }
    if (made) {
      TableLayer::markInUse(number);
      return true;
    }
  }
  closeArea(number);
  selectArea(before);
  return made;
}

// DBUSEAREA(new, driver, file, alias, shared, readOnly, codePage,
// connection). The driver's open binds the alias at its own step; a failed
// open leaves the area free.
rt::Value DBUSEAREA(const rt::Args& args) {
  setNetErr(false);
  const std::string file = givenText(args, 2);
  if (file.empty()) {
    raiseCommandError(rt::EG_ARG, rt::SUB_CMD_USENOFILE, "DBUSEAREA");
    return false;
  }
  Driver* driver = namedDriver(args, 1, "DBUSEAREA");
  if (!driver) return false;

  const bool inNewArea = rt::arg(args, 0).isLogical() && rt::arg(args, 0).asLogical();
  if (inNewArea) {
    const std::uint16_t number = lowestFreeArea();
    if (number == 0) return false;
    selectArea(number);
  } else {
    closeArea(currentAreaNumber());
  }
  const std::uint16_t number = currentAreaNumber();

  OpenInfo info;
  info.fileName = file;
  const std::string alias = givenText(args, 3);
  info.alias = alias.empty() ? aliasFromFileName(file) : alias;
  const rt::Value& shared = rt::arg(args, 4);
  info.shared = shared.isLogical() ? shared.asLogical() : !rt::settingLogical(rt::SET_EXCLUSIVE);
  info.readOnly = rt::arg(args, 5).isLogical() && rt::arg(args, 5).asLogical();
  info.codePage = givenText(args, 6);
  info.connection = rt::arg(args, 7);

  WorkArea* area = newAreaIn(number, driver);
  if (!area) return false;
  if (area->open(info)) {
    TableLayer::markInUse(number);
    return true;
  }
  closeArea(number);
  return false;
}

}  // namespace tbl
