// Forms that drivers add, update and remove while setup runs. The HII database's notifications
// are only queued; the application loop applies them between two turns, outside any driver call.
#pragma once

#include <optional>

#include "platform/base.h"

namespace engine {

// Starts and stops the queueing. Stopping also drops what is queued.
Status WatchPackageChanges();
void StopWatchingPackageChanges();

bool IsPackageChangeQueued();

// Grows with every change that the database reports; none while the changes are not watched.
// What a caller learnt of a form set's handle holds while the number stays the same.
std::optional<uint64_t> PackageChangeGeneration();

// Brings the forms of every handle that changed up to date and tells the front end. A page whose
// form comes back with as many controls keeps its index. Does nothing when nothing is queued.
void ApplyPackageChanges();

void DropPackageChanges();

}  // namespace engine
