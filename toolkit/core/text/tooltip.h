// The desktop's tooltip: a white box around a text.
#pragma once

#include "toolkit/core/text/text_view.h"

namespace toolkit {

// Starts hidden. Its users place its view, show it and bring it to the front; sending it to the
// back, behind the windows, hides it again.
class CTooltip final : public CViewDelegate {
 public:
  explicit CTooltip(CView& parent);

  // Wraps the text at the bubble's width and sizes the bubble to it.
  void SetText(StringView text);
  const String& text() const { return text_view_.text(); }

  void MovedX() override;
  void MovedY() override;
  void WidthChanged() override;

 private:
  CTextView& text_view_;
};

}  // namespace toolkit
