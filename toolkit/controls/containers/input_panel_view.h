#pragma once

#include "toolkit/controls/control_base.h"
#include "toolkit/core/input/input_panel.h"

namespace toolkit {

// The window around the on-screen input panel's picture. It is dragged by its frame.
class CInputPanelView final : public CControlBase, public InputPanelWindow {
 public:
  explicit CInputPanelView(CView& parent);

  CView& GetWindowView() override { return view(); }
  CView& GetImageView() override { return image_; }
  bool IsPressed() const override { return pressed_; }
  void UpdatePanel(bool fetch, Bytes pixels) override;

  CView* GetContentView() override { return &image_; }

  void PointerDown(const PointerEvent& event) override;
  void PointerUp(const PointerEvent& event) override;
  void PointerEnter(const PointerEvent&) override {}
  void PointerLeave(const PointerEvent&) override {}
  void WidthChanged() override;
  void HeightChanged() override;

 private:
  void FitAround(const gfx::IntRect& panel);
  void FetchImage(InputPanelProtocol& service);
  void ShowImage(Bytes pixels);
  void KeepOnScreen();

  CView& image_;
  // The grip above the picture.
  int band_height_ = 15;
  bool pressed_ = false;
};

}  // namespace toolkit
