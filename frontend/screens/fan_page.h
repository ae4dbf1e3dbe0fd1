// The Ventra page, on which the fans are tuned.
#pragma once

namespace frontend {

class Window;

Window& FanWindow();

void OpenFanPage();
void OnF6Key();

}  // namespace frontend
