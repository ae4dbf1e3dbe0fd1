#include "toolkit/core/motion/resize_tracker.h"

#include "toolkit/core/loop/application.h"

namespace toolkit {

void CResizeTracker::Start() {
  if (!view_) return;
  CApplication& application = GetApplication();
  grab_offset_ = {view_->GetWidth() - application.pointer_x(),
                  view_->GetHeight() - application.pointer_y()};
  application.pointer_handlers().Add(*this);
  active_ = true;
}

void CResizeTracker::Move(int x, int y) {
  if (active_ && view_) limits_.ResizeView(*view_, x + grab_offset_.x, y + grab_offset_.y);
}

void CResizeTracker::Stop() {
  GetApplication().pointer_handlers().Remove(*this);
  active_ = false;
}

}  // namespace toolkit
