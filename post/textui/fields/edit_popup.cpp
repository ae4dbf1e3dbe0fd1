#include "post/textui/fields/edit_popup.h"

#include "post/text/console.h"
#include "post/text/screen_buffer.h"

namespace post {

std::optional<SecretText> RunEditPopup(PopupEditControl& popup) {
  enum class Answer { None, Entered, Cancelled };
  Answer answer = Answer::None;
  popup.SetNotify([&answer](UiObject&, const NotifyRecord& record) {
    answer =
        std::holds_alternative<notify::Cancelled>(record) ? Answer::Cancelled : Answer::Entered;
  });
  const CursorScope cursor;
  InputActionSource input;
  (void)popup.Paint();  // The popup is never hidden.
  while (answer == Answer::None) {
    FlushScreen();
    ShowCursorAt(popup.cursor().column, popup.cursor().row);
    (void)popup.OnAction(input.NextAction());  // A key that the popup does not take is dropped.
  }
  popup.SetNotify(nullptr);
  HideCursor();
  if (answer == Answer::Cancelled) return std::nullopt;
  return SecretText{popup.text()};
}

}  // namespace post
