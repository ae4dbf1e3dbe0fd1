#include "toolkit/controls/widget.h"

#include <algorithm>

#include "platform/graphics/canvas.h"

namespace toolkit {
namespace {

// The glow fades out this far before the view's edge.
constexpr int kGlowClearance = 2;

}  // namespace

CWidget::CWidget(CView& parent, const Frame& frame, gfx::IntPoint content_inset)
    : CViewDelegate(parent),
      inner_view_(CView::Create(view())),
      frame_(frame),
      drag_tracker_(&view()),
      resize_tracker_(&view()),
      scroller_(&view()) {
  inner_view_.SetClipChildren(true);
  view().SetHasContent(true);
  SetContentInset(content_inset);
}

void CWidget::SetContentInset(gfx::IntPoint inset) {
  // A view that fits its content must leave the inset beyond the inner view too, or the two would
  // resize each other for ever. For the same reason the inner view moves before it is resized.
  if (inset.x != content_inset_.x) {
    content_inset_.x = inset.x;
    view().SetFitExtra2(inset.x);
    inner_view_.SetX(inset.x);
    WidthChanged();
  }
  if (inset.y != content_inset_.y) {
    content_inset_.y = inset.y;
    view().SetFitExtraHeight(inset.y);
    inner_view_.SetY(inset.y);
    HeightChanged();
  }
}

DragSnapshot CWidget::GetSnapshot() const {
  return {drag_tracker_.view(), drag_tracker_.limits(), drag_tracker_.IsDragging(),
          drag_tracker_.velocity()};
}

bool CWidget::DrawsFrame() const {
  return view().HasGlow() || view().HasFrameBorder() || view().HasFrameFill();
}

void CWidget::Draw(gfx::Canvas& canvas) {
  const auto area = gfx::IntRect::FromSize(view().GetWidth(), view().GetHeight());
  const gfx::Rect rect = gfx::ToRect(area.Inset(frame_.inset, frame_.inset));
  if (rect.empty()) return;

  const auto draw = [&](gfx::Paint paint) {
    paint.antialias = true;
    if (frame_.corner_radius > 0) {
      canvas.DrawRoundRect(rect, static_cast<float>(frame_.corner_radius), paint);
    } else {
      canvas.DrawRect(rect, paint);
    }
  };
  if (view().HasGlow()) {
    draw({.color = frame_.glow, .blur = {frame_.inset - kGlowClearance, gfx::BlurStyle::Outer}});
  }
  if (view().HasFrameBorder()) {
    draw({.color = frame_.border, .style = gfx::PaintStyle::Stroke, .stroke_width = 1});
  }
  if (view().HasFrameFill()) draw({.color = frame_.fill});
}

void CWidget::PointerDown(const PointerEvent& event) {
  if (draggable_) {
    view().BringToFront();
    drag_tracker_.Start();
  } else if (resizable_) {
    resize_tracker_.Start();
  } else if (kinetic_scrolling_) {
    scroller_.Press();
  } else {
    CViewDelegate::PointerDown(event);
  }
}

void CWidget::PointerUp(const PointerEvent& event) {
  if (draggable_) {
    drag_tracker_.Stop();
    CViewDelegate::PointerUp(event);  // The container sees the drop.
  } else if (resizable_) {
    resize_tracker_.Stop();
  } else if (kinetic_scrolling_) {
    scroller_.Release();
  } else {
    CViewDelegate::PointerUp(event);
  }
}

void CWidget::WidthChanged() {
  inner_view_.SetWidth(std::max(view().GetWidth() - 2 * content_inset_.x, 0));
}

void CWidget::HeightChanged() {
  inner_view_.SetHeight(std::max(view().GetHeight() - 2 * content_inset_.y, 0));
}

}  // namespace toolkit
