// Lumo Flash: installs a new BIOS image.
#pragma once

namespace frontend {

void EnterFlashTool();

}  // namespace frontend
