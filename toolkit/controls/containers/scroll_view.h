#pragma once

#include <optional>

#include "toolkit/controls/navigation.h"
#include "toolkit/core/motion/kinetic_scroller.h"
#include "toolkit/core/view/view_delegate.h"

namespace toolkit {

// The viewport of the lists: it clips a larger content view, which the pointer drags and flings.
// A vertical one shows a thumb at its right edge.
class CScrollView final : public CViewDelegate {
 public:
  CScrollView(CView& parent, Axes axes);

  // A child of this view.
  void SetContentView(CView& content);
  void UpdateScrollRange();
  void StopFling() { scroller_.StopFling(); }

  // From the view's top. There is none while the content fits.
  std::optional<Extent> GetThumb() const;

  void PointerDown(const PointerEvent& event) override;
  void PointerUp(const PointerEvent& event) override;
  void WidthChanged() override { UpdateScrollRange(); }
  void HeightChanged() override { UpdateScrollRange(); }
  void Notify(NotifyCode code) override;
  bool WheelTurned(bool up) override;

 private:
  bool IsPointerOnThumb() const;
  void PlaceThumb();

  CKineticScroller scroller_;
  WeakRef<CView> content_;
  // A view of its own, so that scrolling moves pictures and draws nothing.
  CView& thumb_view_;
};

}  // namespace toolkit
