#pragma once

#include "toolkit/controls/containers/page_container.h"

namespace toolkit {

// The root of every dialog: a page whose focus goes round its children in a circle. It keeps the
// class identity of CPageContainer.
class CPopupContainer final : public CPageContainer {
 public:
  explicit CPopupContainer(CView& parent);

  // Glides there in 400 ms.
  void MoveTo(gfx::IntPoint position);

  void Notify(NotifyCode code) override;

 private:
  static constexpr uint32_t kMoveAnimation = kSlideAnimation + 1;

  void Circle(Direction direction);
  void AnimationProgress(uint32_t id, double eased) override;

  CAnimation move_;
  gfx::IntPoint move_from_;
  gfx::IntPoint move_to_;
};

}  // namespace toolkit
