#pragma once

#include "toolkit/controls/basic/button.h"
#include "toolkit/core/loop/timer.h"

namespace toolkit {

// Shows the real-time clock, which it reads by itself: the date and the weekday in small letters,
// the time in large ones, and an icon. It reports Activate for a click or Enter.
class CClock final : public CControlBase {
 public:
  explicit CClock(CView& parent);

  CButton& icon_button() const { return icon_button_; }
  CTextView& date_text() const { return date_text_; }
  CTextView& time_text() const { return time_text_; }
  CTextView& weekday_text() const { return weekday_text_; }

  // Keeps what it shows when the clock cannot be read.
  void Refresh();

  void ApplyAttributes(AttributeList attributes) override;
  void SetState(ControlState state) override;
  CView* GetContentView() override;
  void Activate() override;
  void UpdateAppearance() override;

  void Click(const PointerEvent& event) override;
  void PointerEnter(const PointerEvent& event) override;
  void PointerLeave(const PointerEvent& event) override;
  bool KeyPress(KeyAction action) override;
  void FocusGained() override;
  void FocusLost() override;

 private:
  void ShowIconNamedBy(Attr id);
  void ArrangeTexts();

  CButton& icon_button_;
  CTextView& date_text_;
  CTextView& time_text_;
  CTextView& weekday_text_;
  CCallbackTimer timer_;
  // To the minute; most readings change nothing.
  std::optional<std::array<int, 5>> shown_;
  std::string shown_language_;  // The weekday is a text of the setup's language.
};

}  // namespace toolkit
