#pragma once

#include "resources/string_id.h"
#include "toolkit/controls/control_base.h"

namespace toolkit {

// A two-state switch: a track with "on" on its left half and "off" on its right, each named as its
// owner says. It asks its owner for the other state with Activate and that state's number, and
// changes only through SetData.
class CToggleSwitch final : public CControlBase {
 public:
  explicit CToggleSwitch(CView& parent);

  bool IsOn() const { return on_; }
  CTextView& left_label() const { return left_label_; }
  CTextView& right_label() const { return right_label_; }

  void ApplyAttributes(AttributeList attributes) override;
  void SetData(Value value) override;
  void SetState(ControlState state) override;
  CView* GetContentView() override { return &track_; }
  void Activate() override;
  void UpdateAppearance() override;

  void Click(const PointerEvent& event) override;
  void PointerEnter(const PointerEvent& event) override;
  void PointerLeave(const PointerEvent& event) override;
  bool KeyPress(KeyAction action) override;
  void FocusGained() override;
  void FocusLost() override;
  void WidthChanged() override;
  void HeightChanged() override;

 private:
  void NameLabels();
  void ArrangeLabels();
  const ImageSource& TrackImage(Look look) const;

  CView& track_;
  CTextView& left_label_;
  CTextView& right_label_;
  bool labels_shown_ = true;
  StringId on_label_;
  StringId off_label_;
  std::string named_in_;  // The language of the labels' names.
  ByLook<ImageSource> on_images_;
  ByLook<ImageSource> off_images_;
  bool on_ = false;
};

}  // namespace toolkit
