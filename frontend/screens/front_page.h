// The front page, with its boot-order window and its BBS popup.
#pragma once

namespace frontend {

void BuildFrontPage();
void BuildBootOrderWindow();
void BuildBbsPopup();

// Makes the front page the return window and shows it.
void ShowFrontPage();

}  // namespace frontend
