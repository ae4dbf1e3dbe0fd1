// The root of the text-mode objects.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <variant>

#include "engine/variables/variable_index.h"
#include "platform/base.h"
#include "post/input/action_source.h"

namespace post {

// What an object can report to its owner.
namespace notify {

struct Activated {};
struct Cancelled {};

// The chosen button or list item.
struct Answered {
  uint16_t index;
};

// `value` may be shorter than `width`; the rest is zero.
struct ValueChanged {
  engine::VariableIndex variable;
  size_t offset;
  size_t width;
  Bytes value;
};

struct PasswordChanged {
  StringView text;
};

struct GoToPage {
  uint16_t page;
};

struct JumpToPage {
  uint16_t page;
};

}  // namespace notify

using NotifyRecord =
    std::variant<notify::Activated, notify::Cancelled, notify::Answered, notify::ValueChanged,
                 notify::PasswordChanged, notify::GoToPage, notify::JumpToPage>;

class UiObject {
 public:
  using Notify = std::function<void(UiObject& sender, const NotifyRecord& record)>;

  UiObject() = default;
  UiObject(const UiObject&) = delete;
  virtual ~UiObject() = default;

  // Draws into the screen's image.
  virtual Status Paint() { return Status::Success; }
  // Unsupported means that the action was not handled, and may be offered to another object.
  virtual Status OnAction(ActionRecord&) { return Status::Unsupported; }

  void SetNotify(Notify notify) { notify_ = std::move(notify); }

 protected:
  void Report(const NotifyRecord& record) {
    if (notify_) notify_(*this, record);
  }

 private:
  Notify notify_;
};

}  // namespace post
