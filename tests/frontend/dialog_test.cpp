#include "tests/frontend/dialog_test.h"

#include "engine/forms/model.h"
#include "engine/strings/hii_strings.h"

void DialogTest::CallInSetup(std::function<void()> call) {
  calls_.push_back(std::move(call));
  firmware.clock.on_wait = [this] {
    if (calls_.empty()) return;
    const std::function<void()> next = std::move(calls_.front());
    calls_.pop_front();
    next();
  };
  Settle();
}

const engine::ControlRecord& DialogTest::Question(StringView prompt) {
  for (const engine::PageRecord& page : engine::Forms().pages) {
    for (const engine::ControlRecord& control : page.controls) {
      if (control.hii_handle &&
          engine::GetHiiString(control.hii_handle, control.prompt, "en-US") == prompt)
        return control;
    }
  }
  ADD_FAILURE() << "no question " << fake::ToUtf8(prompt);
  static const engine::ControlRecord kNone;
  return kNone;
}
