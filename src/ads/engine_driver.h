// The engine driver family: ADS, ADT, ADSVFP, ADSCDX and ADSNTX, one
// implementation that differs only in the table type and the longest field
// name of a create list given to each work area.
//
// Family state: the count of engine drivers registered and the settings
// listener. The first successful registration pushes the mirrored settings
// into the engine and installs the listener; the exit call that brings the
// count back to 0 removes the listener and ends the engine client.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "table/driver.h"

namespace ads {

class EngineDriver : public tbl::Driver {
 public:
  // fixedTableType 0: the driver ADS, which takes the table-type option.
  EngineDriver(std::string name, std::uint16_t fixedTableType);

  std::unique_ptr<tbl::WorkArea> newArea() override;
  void registered() override;
  void exit() override;

 private:
  const std::uint16_t fixedTableType_;
};

// The five names, in registration order.
const std::vector<std::string>& engineDriverNames();

// Makes the five drivers known to the table layer by name.
void addEngineDriverFactories();

// Engine drivers registered and not yet ended.
std::uint16_t engineDriverCount();

// Forgets the count and removes the listener without an engine call: tests only.
void resetEngineFamilyForTests();

}  // namespace ads
