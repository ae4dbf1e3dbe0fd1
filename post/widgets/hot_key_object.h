#pragma once

#include "post/widgets/ui_object.h"

namespace post {

// Reports Activated when its key arrives.
class HotKeyObject : public UiObject {
 public:
  explicit HotKeyObject(KeyCombination key) : key_(key) {}

  Status OnAction(ActionRecord& action) override {
    if (!action.Is(key_)) return Status::Unsupported;
    Report(notify::Activated{});
    action.Clear();
    return Status::Success;
  }

 private:
  KeyCombination key_;
};

}  // namespace post
