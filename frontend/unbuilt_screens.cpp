// The screens, dialogs and tools that are not built yet. Each does nothing and says so: a dialog
// answers Cancel or Unsupported, a reading is absent. A screen that gets built takes its entries
// out of this file.
#include "frontend/dialogs/boot_menu.h"
#include "frontend/screens/lumo_page.h"

namespace frontend {

void OnF8Key() { OpenBootMenu(); }

}  // namespace frontend
