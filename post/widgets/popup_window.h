#pragma once

#include <optional>

#include "post/widgets/text_control_base.h"

namespace post {

// A framed box in the centre of the screen, with a title. Its place is known once it has painted.
class PopupWindow : public TextControlBase {
 public:
  PopupWindow();

  Status Paint() override;
  Status Focus(bool focused) override;

  void SetTitle(String title) { title_ = std::move(title); }

 protected:
  // A popup leaves this many columns of the screen free when its contents are too wide.
  static constexpr int kScreenMargin = 10;
  // The frame and one blank on each side.
  static constexpr int kPadding = 4;

  String title_;
  // With a legend, even an empty one, title and legend get boxes above and below the body.
  std::optional<String> legend_;

 private:
  void PaintWithLegend() const;
  void DrawPopupTitle(int row) const;
};

// Centred across the screen with a blank on each side, in the colours of the cells that it covers.
void DrawPopupLine(int row, StringView text);

}  // namespace post
