// A black screen: what dialogs have behind them before any other screen is built.
#pragma once

namespace frontend {

// Also makes it the return window.
void ShowBlankWindow();

}  // namespace frontend
