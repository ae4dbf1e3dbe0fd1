// The front page, with its boot-order window and its BBS popup.
#pragma once

namespace frontend {

void BuildFrontPage();
void BuildBootOrderWindow();
void BuildBbsPopup();

}  // namespace frontend
