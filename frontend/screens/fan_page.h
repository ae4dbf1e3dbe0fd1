// The Ventra page, on which the fans are tuned.
#pragma once

namespace frontend {

void OpenFanPage();
void OnF6Key();

}  // namespace frontend
