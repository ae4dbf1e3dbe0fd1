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

// Whether an object took an action. One that it did not take may be offered to another object.
enum class Handled : bool { No, Yes };

constexpr Handled HandledIf(bool taken) { return taken ? Handled::Yes : Handled::No; }
// A step that fails leaves the action to the other objects, as if it had not been taken.
constexpr Handled HandledUnlessFailed(Status status) { return HandledIf(Succeeded(status)); }

class UiObject {
 public:
  using Notify = std::function<void(UiObject& sender, const NotifyRecord& record)>;

  UiObject() = default;
  UiObject(const UiObject&) = delete;
  virtual ~UiObject() = default;

  // Draws into the screen's image.
  virtual Status Paint() { return Status::Success; }
  virtual Handled OnAction(ActionRecord&) { return Handled::No; }

  void SetNotify(Notify notify) { notify_ = std::move(notify); }

 protected:
  void Report(const NotifyRecord& record) {
    if (notify_) notify_(*this, record);
  }

 private:
  Notify notify_;
};

}  // namespace post
