#include "toolkit/core/motion/kinetic_scroller.h"

#include <algorithm>

namespace toolkit {
namespace {

constexpr double kDeceleration = 1400;  // Pixels per second squared.
constexpr double kShortestFlingSeconds = 0.5;
constexpr double kMillisecondsPerSecond = 1000;
// Two reports in quick succession can measure any speed; this one still stops within an int.
constexpr double kHighestSpeed = 1'000'000;

int WholeSpeed(double speed) {
  return static_cast<int>(std::clamp(speed, -kHighestSpeed, kHighestSpeed));
}

double SecondsToRest(int speed) { return (speed < 0 ? -speed : speed) / kDeceleration; }

// Where a uniformly slowing motion ends, moved to the nearest multiple of `page`.
int RestingPlace(int start, int speed, int page) {
  const int rest = static_cast<int>(start + speed * SecondsToRest(speed) / 2);
  if (page == 0) return rest;
  const int step = speed < 0 ? -page : page;
  return (step / 2 + rest) / step * step;
}

}  // namespace

CKineticScroller::CKineticScroller(CView* view, Axes axes)
    : drag_(view, axes), fling_(*this, {.easing = EaseOutQuad}) {}

void CKineticScroller::Press() {
  fling_.Stop();
  drag_.Start();
}

void CKineticScroller::Release() {
  drag_.Stop();
  const CView* view = drag_.view();
  const int speed_x = WholeSpeed(drag_.velocity().x);
  const int speed_y = WholeSpeed(drag_.velocity().y);
  const bool moves = (speed_x != 0 && limits().axes != Axes::Vertical) ||
                     (speed_y != 0 && limits().axes != Axes::Horizontal);
  if (!view || !moves) return;

  from_ = {view->GetX(), view->GetY()};
  to_ = {RestingPlace(from_.x, speed_x, page_.x), RestingPlace(from_.y, speed_y, page_.y)};
  const double seconds =
      std::max({SecondsToRest(speed_x), SecondsToRest(speed_y), kShortestFlingSeconds});
  fling_.timing().duration_ms = static_cast<uint32_t>(seconds * kMillisecondsPerSecond);
  fling_.Start();
}

void CKineticScroller::AnimationProgress(uint32_t /*id*/, double eased) {
  if (CView* view = drag_.view()) {
    limits().MoveView(*view, Interpolate(from_.x, to_.x, eased),
                      Interpolate(from_.y, to_.y, eased));
  }
}

}  // namespace toolkit
