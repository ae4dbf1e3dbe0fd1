#include "post/widgets/hot_click_object.h"

#include "engine/forms/model.h"
#include "post/widgets/application_state.h"

namespace post {

Status HotClickObject::OnAction(ActionRecord& action) {
  const std::optional<engine::PageIndex> page = TextApplicationStatus().current_page;
  if (action.kind != ActionRecord::Kind::Mouse || !page || engine::IsModalPage(*page)) {
    return Status::Unsupported;
  }
  click_ = action.mouse;
  if (click_.column < region_.left || click_.column > region_.right || click_.row < region_.top ||
      click_.row > region_.bottom) {
    return Status::Unsupported;
  }
  Report(notify::Activated{});
  action.Clear();
  return Status::Success;
}

}  // namespace post
