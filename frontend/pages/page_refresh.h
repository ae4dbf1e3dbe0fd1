// Keeping the rows of the current page in step with the values and with the drivers.
#pragma once

namespace frontend {

// After a value has changed: any row may have another text, value or condition now.
void RefreshCurrentPage();

// One second of the refresh that some rows ask for.
void CountDownRefresh();

}  // namespace frontend
