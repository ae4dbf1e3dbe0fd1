#pragma once

namespace fake {

// HII Config Routing: passes a request to the Config Access protocol on the device that its PATH
// names, and converts between configuration strings and blocks for the drivers.
void InstallConfigRouting();

}  // namespace fake
