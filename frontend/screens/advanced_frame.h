// The advanced mode: a fixed frame in which the setup pages are shown one at a time.
#pragma once

#include "frontend/elements/window.h"

namespace frontend {

Window& AdvancedFrame();

// Builds the frame with its tabs and panels, once in each run.
void EnterAdvancedMode();

// Makes the frame the return window and shows it, with the current page brought up to date.
void ShowAdvancedFrame();

void SwitchToLumoMode();

// The parts that the pages fill. Only while the frame is built.
ElementNode& TabBar();
ElementNode& PageArea();
void SetHelpText(Text text);

// The buttons that the Lumo page has too. Their styles need Attr::ReportHover.
ElementTemplate LanguageButton(const Window& window, StyleKey style);
ElementTemplate FaqButton(StyleKey style);

}  // namespace frontend
