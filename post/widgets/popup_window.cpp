#include "post/widgets/popup_window.h"

#include <algorithm>

#include "platform/format.h"
#include "post/text/colour_scheme.h"
#include "post/text/escapes.h"
#include "post/text/screen_buffer.h"
#include "post/text/text_layout.h"

namespace post {

PopupWindow::PopupWindow() {
  const ColourScheme colours = CallGetColoursHook();
  SetColors(colours.popup_foreground, colours.popup_background);
}

Status PopupWindow::Paint() {
  if (area_.width > ScreenColumns()) area_.width = ScreenColumns() - kScreenMargin;
  MoveTo((ScreenColumns() - area_.width) / 2, std::max((ScreenRows() - area_.height) / 2, 0));
  if (legend_) {
    PaintWithLegend();
  } else {
    DrawShadowBox(area_, attribute(), /*framed=*/true, /*shadowed=*/true);
    DrawPopupTitle(area_.row);
  }
  return Status::Success;
}

Status PopupWindow::Focus(bool focused) {
  focused_ = focused;
  return Status::Success;
}

void PopupWindow::PaintWithLegend() const {
  const std::vector<StringView> lines = SplitLines(*legend_);
  const int title_rows = title_.empty() ? 0 : 2;
  const int legend_rows = lines.empty() ? 0 : static_cast<int>(lines.size()) + 1;
  const CellRect whole{area_.column, area_.row - title_rows, area_.width,
                       title_rows + area_.height + legend_rows};
  DrawShadowBox(whole, attribute(), /*framed=*/true, /*shadowed=*/false);
  if (title_rows != 0) {
    DrawSeparator(area_.column, area_.row, area_.width);
    DrawPopupTitle(area_.row - 1);
  }
  if (legend_rows != 0) DrawSeparator(area_.column, area_.bottom() - 1, area_.width);

  int row = area_.bottom();
  for (const StringView line : lines)
    DrawPopupLine(row++, Abbreviate(line, area_.width - kPadding));
  MarkRowsDirty(whole.row, whole.bottom());
}

void PopupWindow::DrawPopupTitle(int row) const {
  if (title_.empty()) return;
  const ifr::Op code = record_.opcode.code();
  const bool plain =
      record_.type == engine::ControlType::OneOf || code == ifr::Op::String || code == ifr::Op::Ref;
  const String title = plain ? StripColorEscapes(title_) : title_;
  if (code == ifr::Op::Password || code == ifr::Op::String) {
    const int width = area_.width - 3;
    const int rows = (TextColumns(title) + width - 1) / width;
    DrawMultiLineText({area_.column + 2, row, width, rows}, title);
  } else {
    DrawPopupLine(row, Abbreviate(title, area_.width - kPadding));
  }
}

void DrawPopupLine(int row, StringView text) {
  DrawAlignedText(0, ScreenColumns(), row, Alignment::Centre, Format(u" %s ", text));
}

}  // namespace post
