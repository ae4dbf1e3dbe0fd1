// Forms that drivers add, update and remove while setup runs. The HII database's notifications
// are only queued; the application loop applies them between two turns, outside any driver call.
#pragma once

#include "platform/base.h"

namespace engine {

// Starts and stops the queueing. Stopping also drops what is queued.
Status WatchPackageChanges();
void StopWatchingPackageChanges();

bool IsPackageChangeQueued();

// Brings the forms of every handle that changed up to date and tells the front end. A page whose
// form comes back with as many controls keeps its index. Does nothing when nothing is queued.
void ApplyPackageChanges();

void DropPackageChanges();

// Ends the removal in progress, if any: the pages that no new form has taken become empty, and
// the front end leaves the one it shows. Unsupported while the page tables are not built.
Status ClearPlaceholderPages();

}  // namespace engine
