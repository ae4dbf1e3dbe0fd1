#include "toolkit/core/motion/drag_tracker.h"

#include "platform/hardware.h"
#include "toolkit/core/loop/application.h"
#include "toolkit/core/loop/time_base.h"

namespace toolkit {
namespace {

// The pointer travels this far to scroll a view by its own height with the thumb.
constexpr int kThumbTrackLength = 456;
// A release no further than this from the press, along both axes, has no speed.
constexpr int kFlingThreshold = 10;

bool ExceedsFlingThreshold(int distance) {
  return distance < -kFlingThreshold || distance > kFlingThreshold;
}

}  // namespace

CDragTracker::~CDragTracker() { GetApplication().pointer_handlers().Remove(*this); }

void CDragTracker::Start() {
  sample_count_ = 0;
  if (!view_) return;
  CApplication& application = GetApplication();
  start_ = {application.pointer_x(), application.pointer_y()};
  grab_offset_ = {view_->GetScreenX() - start_.x, view_->GetScreenY() - start_.y};
  last_sample_ = {hardware::ReadTsc(), start_};
  application.pointer_handlers().Add(*this);
  dragging_ = true;
}

void CDragTracker::Move(int x, int y) {
  RecordSample({x, y});
  if (!dragging_ || !view_) return;

  if (proportional_vertical_) {
    y = start_.y + view_->GetHeight() * (start_.y - y) / kThumbTrackLength;
  }
  if (const CView* parent = view_->GetParent()) {
    x -= parent->GetScreenX();
    y -= parent->GetScreenY();
  }
  limits_.MoveView(*view_, x + grab_offset_.x, y + grab_offset_.y);
}

void CDragTracker::Stop() {
  CApplication& application = GetApplication();
  application.pointer_handlers().Remove(*this);
  dragging_ = false;

  average_ = {};
  const bool travelled = ExceedsFlingThreshold(application.pointer_x() - start_.x) ||
                         ExceedsFlingThreshold(application.pointer_y() - start_.y);
  // The samples are used up, so that a release without a press of its own has no speed.
  if (std::exchange(sample_count_, 0) < recent_.size() || !travelled) return;
  Velocity sum;
  for (const Velocity& velocity : recent_) sum = {sum.x + velocity.x, sum.y + velocity.y};
  const auto count = static_cast<double>(recent_.size());
  average_ = {sum.x / count, sum.y / count};
}

void CDragTracker::RecordSample(gfx::IntPoint position) {
  constexpr double kNanosecondsPerSecond = 1e9;
  constexpr uint64_t kOneMillisecond = 1'000'000;

  const Sample previous = std::exchange(last_sample_, {hardware::ReadTsc(), position});
  const uint64_t elapsed = TicksToNanoseconds(last_sample_.ticks - previous.ticks);
  const double per_second =
      kNanosecondsPerSecond / static_cast<double>(elapsed == 0 ? kOneMillisecond : elapsed);
  recent_[sample_count_++ % recent_.size()] = {(position.x - previous.position.x) * per_second,
                                               (position.y - previous.position.y) * per_second};
}

}  // namespace toolkit
