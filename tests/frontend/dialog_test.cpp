#include "tests/frontend/dialog_test.h"

#include "engine/forms/model.h"
#include "engine/strings/hii_strings.h"
#include "platform/firmware.h"
#include "platform/protocols/guids.h"
#include "platform/variable.h"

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

std::vector<String> DialogTest::StoredLogLines() {
  const Result<ByteVector> stored = GetVariable(u"BiosEventLog", kFrontEndVariableGuid);
  std::vector<String> lines;
  if (!stored) return lines;
  String text(stored->size() / 2, u'\0');
  std::memcpy(text.data(), stored->data(), text.size() * 2);
  for (StringView rest = text; !rest.empty();) {
    const size_t end = rest.find(u'\0');
    lines.emplace_back(rest.substr(0, end));
    rest.remove_prefix(end == StringView::npos ? rest.size() : end + 1);
  }
  return lines;
}

void DialogTest::SetClock(efi::Time time) {
  ASSERT_EQ(RuntimeServices().SetTime(&time), Status::Success);
}

efi::Time DialogTest::Clock() {
  efi::Time now{};
  EXPECT_EQ(RuntimeServices().GetTime(&now, nullptr), Status::Success);
  return now;
}

void DialogTest::Retype(StringView shown, StringView typed) {
  Click(Locate(shown));
  for (size_t i = 0; i < shown.size(); ++i) Press(kBackspace);
  Type(typed);
  Press(kEnter);
}
