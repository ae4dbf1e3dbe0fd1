// Setup on the whole machine, with a look at the rows of the page that is shown.
#pragma once

#include <algorithm>

#include "engine/forms/model.h"
#include "frontend/pages/navigation.h"
#include "frontend/pages/setup_page.h"
#include "frontend/screens/advanced_frame.h"
#include "frontend/state.h"
#include "tests/machine/machine.h"

class SetupTest : public Machine {
 protected:
  // The row of the current page whose prompt is that text; fails the test when there is none.
  frontend::ElementNode* Row(StringView prompt) const {
    if (frontend::SetupPage* page = frontend::CurrentSetupPage()) {
      for (const auto& row : page->Rows()) {
        if (frontend::QuestionRow::Of(*row)->question().prompt.Get() == prompt) return row.get();
      }
    }
    ADD_FAILURE() << fake::ToUtf8(prompt) << " is no row of the page";
    return nullptr;
  }

  toolkit::ControlState RowState(StringView prompt) const {
    const frontend::ElementNode* row = Row(prompt);
    return row ? row->state() : toolkit::ControlState::Hidden;
  }

  bool FocusIsOn(StringView text) const {
    return std::ranges::any_of(ReadFocusedRow(),
                               [&](const ScreenText& shown) { return shown.text == text; });
  }

  // Opens a tab, then the links in turn.
  void Open(StringView tab, std::initializer_list<StringView> links = {}) {
    ClickText(tab);
    for (const StringView link : links) ClickText(link);
  }

  void FocusRowFromTop(StringView prompt) {
    Press(Key::Home);
    FocusRow(prompt);
  }

  bool AdvancedFrameShown() const { return frontend::AdvancedFrame().IsShown(); }
};
