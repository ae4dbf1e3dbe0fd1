#pragma once

#include "post/widgets/ui_object.h"

namespace post {

// Reports Activated when its key arrives.
class HotKeyObject : public UiObject {
 public:
  explicit HotKeyObject(KeyCombination key) : key_(key) {}

  Handled OnAction(ActionRecord& action) override {
    if (!action.Is(key_)) return Handled::No;
    Report(notify::Activated{});
    action.Clear();
    return Handled::Yes;
  }

 private:
  KeyCombination key_;
};

}  // namespace post
