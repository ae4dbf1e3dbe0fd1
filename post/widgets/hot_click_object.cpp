#include "post/widgets/hot_click_object.h"

#include "engine/forms/model.h"
#include "post/widgets/application_state.h"

namespace post {

Handled HotClickObject::OnAction(ActionRecord& action) {
  const std::optional<engine::PageIndex> page = TextApplicationStatus().current_page;
  if (action.kind != ActionRecord::Kind::Mouse || !page || engine::IsModalPage(*page)) {
    return Handled::No;
  }
  click_ = action.mouse;
  if (click_.column < region_.left || click_.column > region_.right || click_.row < region_.top ||
      click_.row > region_.bottom) {
    return Handled::No;
  }
  Report(notify::Activated{});
  action.Clear();
  return Handled::Yes;
}

}  // namespace post
