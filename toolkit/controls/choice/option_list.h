#pragma once

#include <vector>

#include "toolkit/controls/choice/option_row.h"
#include "toolkit/controls/control_base.h"

namespace toolkit {

class CScrollView;

// The scrolling list box over an OptionTable. Its value is the committed option; the keys move a
// separate highlight. It reports Activate with the chosen row's index, and Dismiss for Esc.
class COptionList final : public CControlBase {
 public:
  static constexpr size_t kMaxVisibleRows = 10;

  explicit COptionList(CView& parent);

  size_t row_count() const { return rows_.size(); }
  COptionRow& row(size_t index) const { return *rows_[index]; }
  size_t highlighted_index() const { return highlighted_; }
  size_t committed_index() const { return committed_; }
  CView& rows_view() const { return rows_view_; }

  // Puts the highlight back on the committed row, and that row in sight.
  void HighlightCommitted();
  // Takes the attributes that colour the list and its rows, and ignores all others.
  void ApplyColorAttribute(const Attribute& attribute);

  void ApplyAttributes(AttributeList attributes) override;
  void SetOptionTable(OptionData options) override;
  void SetData(Value value) override;

  bool KeyPress(KeyAction action) override;
  void PointerUpElsewhere(const PointerEvent& event) override;
  void FocusGained() override;
  void FocusLost() override;
  void WidthChanged() override;
  void HeightChanged() override;

 private:
  void SetRowCount(size_t count);
  void FillRow(COptionRow& row, const String& option);
  void SizeRow(COptionRow& row) const;
  void FitToRows();

  void MoveHighlight(size_t index);
  void ShowHighlighted();
  void Navigate(KeyAction action);
  size_t PageUpTarget() const;
  size_t PageDownTarget() const;
  void ChooseNeighbor(bool next);
  void Dismiss();
  void RowActivated(size_t index);
  void ReportChoice(size_t index);

  // The edge of the list that the row reaches beyond, if any.
  std::optional<ScrollEdge> OverhangOf(size_t index) const;
  int ScrollMargin() const;

  CScrollView& scroll_view_;
  CView& rows_view_;
  std::vector<COptionRow*> rows_;
  size_t committed_ = 0;
  size_t highlighted_ = 0;
  bool has_marker_ = false;

  // Where one is 0, the rows take the list's own colour.
  ByLook<gfx::Color> row_text_;
  ByLook<gfx::Color> row_background_;
  bool fit_rows_ = true;
  bool frame_room_added_ = false;
  bool dismiss_on_release_elsewhere_ = false;
  bool rows_for_reading_ = false;
};

}  // namespace toolkit
