#pragma once

#include <array>

#include "toolkit/controls/control_base.h"

namespace toolkit {

class CButton;
class COptionList;

// Shows the chosen option of an OptionTable, and opens a drop-down list to choose another. It
// reports Activate with the chosen index; the text changes when the owner answers with SetData.
class CComboBox final : public CControlBase {
 public:
  explicit CComboBox(CView& parent);

  bool IsOpen() const { return open_; }
  CTextView& text_view() const { return text_view_; }
  CButton& button() const { return button_; }
  // It gets its rows only when they are first needed.
  COptionList& drop_down() const { return drop_down_; }

  void ApplyAttributes(AttributeList attributes) override;
  void SetOptionTable(OptionData options) override;
  void SetData(Value value) override;
  void SetState(ControlState state) override;
  CView* GetContentView() override;
  void UpdateAppearance() override;

  bool KeyPress(KeyAction action) override;
  void Click(const PointerEvent& event) override;
  void PointerUpElsewhere(const PointerEvent& event) override;
  void PointerEnter(const PointerEvent& event) override { BeginHover(event); }
  void PointerLeave(const PointerEvent& event) override { EndHover(event); }
  void FocusGained() override;
  void FocusLost() override;
  void WidthChanged() override;
  void HeightChanged() override;

 private:
  // A view that was brought to the front for the drop-down, and the sibling that followed it.
  struct RaisedView {
    WeakRef<CView> view;
    WeakRef<CView> next_sibling;
  };

  ~CComboBox() override;

  void ApplyOwnAttribute(const Attribute& attribute);
  void ArrangeParts();
  size_t GetChosenIndex() const;
  void ShowOption(const OptionTable& table, size_t index);
  void SetFixedText(bool on);

  void FillDropDown();
  void ShowDropDown(bool shown);
  void Open();
  void PlaceDropDown();
  void Close();
  void ButtonEvent(const ActionEvent& event);
  void ListEvent(const ActionEvent& event);

  CTextView& text_view_;
  CButton& button_;
  COptionList& drop_down_;

  bool open_ = false;
  bool drop_down_filled_ = false;
  bool fixed_text_ = false;
  bool keep_inside_ = true;
  std::array<RaisedView, 2> raised_;
  // As the attributes gave them: an option's markup overrides them while it is shown.
  ByLook<gfx::Color> plain_text_;
  ByLook<gfx::Color> plain_fill_;
  bool plain_glow_ = true;
};

}  // namespace toolkit
