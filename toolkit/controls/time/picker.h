#pragma once

#include <array>

#include "toolkit/controls/basic/button.h"
#include "toolkit/controls/layouts/grid_layout.h"

namespace toolkit {

// What the date picker and the time picker share, which is all but the meaning of their columns.
//
// A picker shows its value as one line. Enter replaces that with a panel of three columns, each
// with a button to step it up and one to step it down, and the buttons "Set" and "Cancel". It
// reports Refresh with kPickerOpened and kPickerClosed, and before closing Activate: with the new
// time for "Set" or Enter, without one for "Cancel".
class CPicker : public CControlBase {
 public:
  static constexpr int kColumnCount = 3;

  bool IsOpen() const { return open_; }
  CTextView& field() const { return field_; }
  // The panel's parts are made when the picker first opens.
  CTextView& column_text(int column) const { return *column_texts_[column]; }
  CButton& up_button(int column) const { return *up_buttons_[column]; }
  CButton& down_button(int column) const { return *down_buttons_[column]; }
  CButton& set_button() const { return *set_button_; }
  CButton& cancel_button() const { return *cancel_button_; }

  void ApplyAttributes(AttributeList attributes) override;
  void SetData(Value value) override;
  void SetState(ControlState state) override;
  CView* GetContentView() override;
  void UpdateAppearance() override;

  bool KeyPress(KeyAction action) override;
  void Click(const PointerEvent&) override {}
  void PointerEnter(const PointerEvent&) override {}
  void PointerLeave(const PointerEvent&) override {}
  void PointerUpElsewhere(const PointerEvent& event) override;
  void FocusGained() override;
  void FocusLost() override;
  void WidthChanged() override;
  void HeightChanged() override;

 protected:
  using Columns = std::array<int, kColumnCount>;
  struct Range {
    int first;
    int last;
  };

  CPicker(CView& parent, gfx::Color field_color);

  virtual Columns ReadColumns(const efi::Time& time) const = 0;
  virtual void WriteColumns(const Columns& columns, efi::Time& time) const = 0;
  // Only the first column's range may depend on the other columns.
  virtual Range RangeOf(int column, const Columns& columns) const = 0;

 private:
  CButton& CreateButton(std::function<void()> action);
  void BuildPanel();
  void StylePanel(AttributeList attributes);
  void ApplyColumnAttribute(const Attribute& attribute);
  void StyleButtons(AttributeList attributes);

  bool KeyPressWhileOpen(KeyAction action);
  void OpenPickerPopup();
  void ClosePickerPopup();
  void ShowPanel(bool shown);
  void Confirm();
  void Cancel();

  void SelectColumn(int column);
  void Step(int column, bool up);
  void KeepColumnsInRange();
  void ShowColumns();
  std::array<CView*, kColumnCount> GetColumnViews() const;
  efi::Time GetTime() const;

  CTextView& field_;
  CView& panel_;
  Ref<CGridLayout> layout_;
  std::array<CButton*, kColumnCount> up_buttons_{};
  std::array<CTextView*, kColumnCount> column_texts_{};
  std::array<CButton*, kColumnCount> down_buttons_{};
  CButton* set_button_ = nullptr;
  CButton* cancel_button_ = nullptr;
  // What the panel's parts take from the attributes, the last of each kind, until they are made.
  std::vector<Attribute> panel_attributes_;

  Columns columns_{};
  int selected_column_ = 0;
  bool open_ = false;
};

}  // namespace toolkit
