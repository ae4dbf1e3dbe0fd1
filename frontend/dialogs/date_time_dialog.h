// The dialog that sets the real-time clock.
#pragma once

namespace frontend {

void OpenDateTimeDialog();

}  // namespace frontend
