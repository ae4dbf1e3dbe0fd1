// The node of the retained view tree from which every screen is built.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "platform/base.h"
#include "platform/graphics/color.h"
#include "platform/graphics/geometry.h"
#include "platform/graphics/paint.h"
#include "platform/key.h"
#include "toolkit/core/ref.h"
#include "toolkit/core/view/events.h"

namespace gfx {
class Bitmap;
class Canvas;
}  // namespace gfx

namespace toolkit {

class CBitmapCache;
class CLayoutManager;
class CListener;
class CViewDelegate;

// Where something sits along one axis of what surrounds it.
enum class Alignment : uint32_t { Start, Center, End, None };

enum class HitMode : uint8_t {
  Any,          // The deepest view under the point.
  HitTestable,  // The deepest hit-testable one, else the view that was asked.
};

// A rectangle with children in stacking order, the first at the bottom. Its delegate draws into
// the view's own cache, so moving or fading a view never draws it again.
//
// A view belongs to its parent. Hold a Ref to keep one alive, or a WeakRef to point at one that
// something else may remove.
class CView final : public RefCounted {
 public:
  // Walks the children from the first to the last. The loop must not remove the current one.
  class ChildRange {
   public:
    struct Iterator {
      CView* view;

      CView& operator*() const { return *view; }
      void operator++() { view = view->next_sibling_; }
      bool operator==(const Iterator&) const = default;
    };

    explicit ChildRange(CView* first) : first_(first) {}
    Iterator begin() const { return {first_}; }
    Iterator end() const { return {nullptr}; }

   private:
    CView* first_;
  };

  // A new last child of `parent`, in the parent's foreground colour.
  static CView& Create(CView& parent);
  static Ref<CView> CreateRoot();

  // ---- The tree ----

  CView* GetParent() const { return parent_; }
  CView* GetFirstChild() const { return first_child_; }
  CView* GetLastChild() const { return last_child_; }
  CView* GetNextSibling() const { return next_sibling_; }
  CView* GetPrevSibling() const { return previous_sibling_; }
  ChildRange Children() const { return ChildRange{first_child_}; }
  // True for `ancestor` itself and for everything below it.
  bool IsWithin(const CView& ancestor) const;

  // Appends the child, taking it from its former parent. The layout manager is not told.
  CView& AddChild(CView& child);
  void NotifyChildAdded(CView& child);
  // The child's subtree gets no more input, and is freed unless something else holds it.
  void RemoveChild(CView& child);
  void RemoveFromParent();

  void BringChildToFront(CView& child);
  void SendChildToBack(CView& child);
  void BringToFront();
  void SendToBack();
  // Relinks the children in this order, without laying them out. Entries that are not children
  // are skipped, and children that are not listed follow those that are.
  void ReorderChildren(std::span<CView* const> order);

  CViewDelegate* GetDelegate() const { return delegate_.get(); }
  void SetDelegate(Ref<CViewDelegate> delegate);

  // A number for the view's owner to find it by; wide enough for an address.
  int64_t GetId() const { return id_; }
  void SetId(int64_t id) { id_ = id; }
  CView* FindById(int64_t id);

  // ---- Geometry ----

  // Relative to the origin view.
  int GetX() const { return position_.x; }
  int GetY() const { return position_.y; }
  int GetWidth() const { return width_; }
  int GetHeight() const { return height_; }
  void SetX(int x);
  void SetY(int y);
  void SetWidth(int width);
  void SetHeight(int height);
  // One move, after which the delegate hears MovedX and MovedY.
  void SetPosition(int x, int y);
  // The width, then the height.
  void SetSize(int width, int height);

  int GetScreenX() const { return screen_.x; }
  int GetScreenY() const { return screen_.y; }
  // Where the other view lies as seen from this one.
  int GetRelativeX(const CView& other) const { return other.screen_.x - screen_.x; }
  int GetRelativeY(const CView& other) const { return other.screen_.y - screen_.y; }
  // In screen pixels, as are the points below.
  gfx::IntRect GetBounds() const {
    return gfx::IntRect::FromXywh(screen_.x, screen_.y, width_, height_);
  }
  bool ContainsPoint(int x, int y) const { return GetBounds().Contains(x, y); }
  CView* HitTest(int x, int y, HitMode mode);
  bool IsOnScreen() const;

  // The origin is the parent, unless that names a child origin for the children it is given.
  CView* GetOrigin() const { return origin_; }
  void SetOrigin(CView* origin);
  CView* GetChildOrigin() const { return child_origin_; }
  void SetChildOrigin(CView* origin) { child_origin_ = origin; }
  bool GetIgnoreChildOrigin() const { return ignore_child_origin_; }
  void SetIgnoreChildOrigin(bool ignore) { ignore_child_origin_ = ignore; }

  // ---- Layout ----

  CLayoutManager* GetLayout() const { return layout_.get(); }
  // Keeps the layout manager and runs it.
  CLayoutManager* SetLayout(Ref<CLayoutManager> layout);
  void Relayout();
  // Runs the layout manager now, or once the layout run or hold under way is over.
  void RunLayout();
  void ChildGeometryChanged(bool relayout);
  // While held, the view neither lays out its children nor fits itself to them; what was asked
  // for meanwhile is done once, when the last hold ends. Hold a container while its children are
  // made and filled, so that it places them once instead of after each change of each child.
  void HoldLayout() { ++layout_holds_; }
  void ReleaseLayout();
  // Such a view's moves do not run its parent's layout manager, which leaves it where it is.
  bool GetNoParentRefit() const { return no_parent_refit_; }
  void SetNoParentRefit(bool on) { no_parent_refit_ = on; }

  // Within the parent; the margins are the distance from its edge for Start and End.
  Alignment GetHAlign() const { return h_align_; }
  Alignment GetVAlign() const { return v_align_; }
  void SetHAlign(Alignment alignment);
  void SetVAlign(Alignment alignment);
  int GetMarginX() const { return margin_.x; }
  int GetMarginY() const { return margin_.y; }
  void SetMarginX(int margin) { margin_.x = margin; }
  void SetMarginY(int margin) { margin_.y = margin; }
  // Aligns the view and everything below it.
  void ApplyAlignment();

  // Whether the view takes the size of its content. The two extras add to a fitted width.
  bool GetFitBoth() const { return fit_both_; }
  bool GetFitWidth() const { return fit_width_; }
  bool GetFitHeight() const { return fit_height_; }
  void SetFitBoth(bool on) { fit_both_ = on; }
  void SetFitWidth(bool on) { fit_width_ = on; }
  void SetFitHeight(bool on) { fit_height_ = on; }
  int GetFitExtra1() const { return fit_extra1_; }
  int GetFitExtra2() const { return fit_extra2_; }
  void SetFitExtra1(int extra) { fit_extra1_ = extra; }
  void SetFitExtra2(int extra) { fit_extra2_ = extra; }
  // Adds to a fitted height.
  void SetFitExtraHeight(int extra) { fit_extra_height_ = extra; }
  void FitToChildren();

  // Whether a change of size moves the view back inside its clip ancestor.
  bool GetKeepInside() const { return keep_inside_; }
  void SetKeepInside(bool on) { keep_inside_ = on; }
  void KeepInsideClip();
  // The nearest ancestor that clips its children, else the compositor's root view.
  CView* GetClipAncestor() const;

  // ---- How the view is composited ----

  // An invisible view and its subtree are neither drawn, hit nor found.
  bool IsVisible() const { return visible_; }
  void SetVisible(bool visible);
  uint8_t GetOpacity() const { return opacity_; }
  void SetOpacity(uint8_t opacity);
  // Multiplied by the opacity of every ancestor.
  uint8_t GetEffectiveOpacity() const;
  // Also keeps hit testing inside the view.
  bool GetClipChildren() const { return clip_children_; }
  void SetClipChildren(bool on);

  // Degrees clockwise about the pivot, which is relative to the view.
  int GetRotation() const { return rotation_; }
  void SetRotation(int degrees);
  int GetPivotX() const { return pivot_.x; }
  int GetPivotY() const { return pivot_.y; }
  void SetPivotX(int x);
  void SetPivotY(int y);

  // The subtree is composited as one picture, and so fades as one.
  bool GetFlatten() const { return flatten_; }
  void SetFlatten(bool on);
  bool GetBlurBehind() const { return blur_behind_; }
  void SetBlurBehind(bool on);
  bool GetUseColorMatrix() const { return use_color_matrix_; }
  void SetUseColorMatrix(bool on);
  void SetColorMatrix(const gfx::ColorMatrix& matrix);

  // The area that the view invalidates reaches this far beyond it.
  bool HasOutline() const { return outline_; }
  void SetOutline(bool on);
  int GetOutlineWidth() const { return outline_width_; }
  void SetOutlineWidth(int width);

  // ---- What the view draws ----

  // Only a view with content is rendered. The colours, the frame and the image turn it on.
  bool HasContent() const { return has_content_; }
  void SetHasContent(bool on);
  gfx::Color GetBackgroundColor() const { return background_; }
  void SetBackgroundColor(gfx::Color color);
  // For the delegate's text and strokes.
  gfx::Color GetForegroundColor() const { return foreground_; }
  void SetForegroundColor(gfx::Color color);
  float GetScale() const { return scale_; }
  void SetScale(float scale);
  // A promise that the drawing covers every pixel.
  bool IsOpaque() const { return opaque_; }
  void SetOpaque(bool on) { opaque_ = on; }
  // Each drawing goes on top of the one before.
  bool GetNoClear() const { return no_clear_; }
  void SetNoClear(bool on) { no_clear_ = on; }

  // Read by the delegate: the parts of a control's frame, and a text's glow.
  bool HasFrameFill() const { return frame_fill_; }
  bool HasFrameBorder() const { return frame_border_; }
  bool HasGlow() const { return glow_; }
  void SetFrameFill(bool on) { SetContentFlag(frame_fill_, on); }
  void SetFrameBorder(bool on) { SetContentFlag(frame_border_, on); }
  void SetGlow(bool on) { SetContentFlag(glow_, on); }
  gfx::BlurStyle GetGlowStyle() const { return glow_style_; }
  void SetGlowStyle(gfx::BlurStyle style) { glow_style_ = style; }

  // An image of the image cache, stretched over the view while DrawImage is on. Null when
  // neither it nor the placeholder could be loaded.
  const gfx::Bitmap* GetImage() const { return image_; }
  void SetImageById(const Guid& set, uint16_t id);
  void SetImageByPath(std::string_view path);
  // Rows as wide as the view.
  void SetImageFromPixels(Bytes pixels, const Guid& key);
  bool GetDrawImage() const { return draw_image_; }
  void SetDrawImage(bool on) { SetContentFlag(draw_image_, on); }

  // ---- Repainting ----

  // Has the view drawn again in the next turn.
  void MarkDirty();
  bool IsDirty() const { return dirty_; }
  // Sets the dirty flag and tells the listeners, but asks for no repaint.
  void Changed();
  // Has the view's area composited again from the caches as they are.
  void Invalidate();
  void InvalidateFlattened();

  // The compositor's first pass: draws the dirty views of the subtree into their caches.
  void Render();
  // Its second pass: copies the subtree's caches into one area of the screen's canvas.
  void Composite(gfx::Canvas& screen, const gfx::IntRect& area);

  CBitmapCache* GetBitmapCache() const { return cache_.get(); }
  // The cache's pixels, to draw into directly; empty when memory is short.
  std::span<gfx::Pixel> LockPixels();
  void ReleaseCaches();
  // True for a view that is invisible or outside the screen, whose caches are then released.
  bool IsOffScreen();

  // ---- Listeners and notifications ----

  // The listener is posted on the given changes, and held until it is removed or the view goes.
  CListener& AddListener(Ref<CListener> listener, ViewChange changes);
  CListener& AddListener(ViewChange changes, std::function<void()> action);
  void RemoveListener(const CListener& listener);
  void NotifyListeners(ViewChange changes);

  // To the view's delegate; to the nearest one above it; to every one of the subtree.
  void Notify(NotifyCode code);
  void NotifyAncestor(NotifyCode code);
  void NotifySubtree(NotifyCode code);
  // The nearest ancestor that has a delegate.
  CView* GetDelegateAncestor() const;

  // ---- Focus ----

  bool IsFocusable() const { return focusable_; }
  void SetFocusable(bool on) { focusable_ = on; }
  bool IsEnabled() const { return enabled_; }
  void SetEnabled(bool on) { enabled_ = on; }
  // While the view has the focus, keys go to the next view of the focus order instead.
  bool GetPassKeysToNext() const { return pass_keys_to_next_; }
  void SetPassKeysToNext(bool on) { pass_keys_to_next_ = on; }

  // The first view that can take the focus at `start` or in its later (earlier) siblings,
  // looking into each one's focus link before its children.
  static CView* FindNextFocusable(CView* start);
  static CView* FindPrevFocusable(CView* start);

  // The view that a container remembers as focused inside it.
  CView* GetFocusLink() const { return focus_link_; }
  void SetFocusLink(CView* view);
  // With LinkMarkEnabled, UpdateLinkMark moves the link mark to the end of the view's chain of
  // focus links, which becomes its marked view.
  void UpdateLinkMark();
  bool GetLinkMarkEnabled() const { return link_mark_enabled_; }
  void SetLinkMarkEnabled(bool on) { link_mark_enabled_ = on; }
  bool GetLinkMark() const { return link_mark_; }
  void SetLinkMark(bool on) { link_mark_ = on; }
  CView* GetMarkedView() const { return marked_view_; }
  void SetMarkedView(CView* view) { marked_view_ = view; }

  // ---- Events, handed to the delegate ----

  bool IsHitTestable() const { return hit_testable_; }
  void SetHitTestable(bool on) { hit_testable_ = on; }

  // Without a delegate these go to the parent.
  void OnPointerDown(const PointerEvent& event);
  void OnPointerUp(const PointerEvent& event);
  void OnPointerUpElsewhere(const PointerEvent& event);
  void OnPointerEnter(const PointerEvent& event);
  void OnPointerLeave(const PointerEvent& event);
  // Without a delegate these are dropped.
  void OnClick(const PointerEvent& event);
  void OnAuxButton(const PointerEvent& event);
  void OnCapturedMove(const PointerEvent& event);
  bool OnKey(KeyAction action);
  void OnFocusGained();
  void OnFocusLost();
  void OnTimer(uint32_t id);

  // Runs `action` with the view and all its ancestors kept alive, as the events above do. For
  // calls that may free the view and come from elsewhere, such as a callback timer.
  template <typename Action>
  auto WhileAlive(const Action& action) -> decltype(action()) {
    const Ref<CView> self{this};
    return parent_ ? parent_->WhileAlive(action) : action();
  }

 private:
  friend class ViewPainter;

  struct Subscription {
    Ref<CListener> listener;
    ViewChange changes;
  };
  using PointerHook = void (CViewDelegate::*)(const PointerEvent&);

  CView();
  ~CView() override;

  void Link(CView& child, CView* before);
  void Unlink(CView& child);
  void Restack(CView& child, CView* before);
  void SetParent(CView* parent);
  void DetachChild(CView& child);
  void ForgetSubtree();

  void Move(gfx::IntPoint position, ViewChange axes);
  void Resize(int& side, int length, ViewChange change, void (CViewDelegate::*resized)());
  bool UpdateScreenPosition();
  void PlaceSubtree();
  gfx::IntPoint ComputeScreenPosition() const;

  void SetContentFlag(bool& flag, bool on);
  void SetImage(const gfx::Bitmap* image);
  // For a property that changes where or how the subtree shows, but not what it draws.
  template <typename T>
  void SetCompositing(T& property, T value) {
    if (property == value) return;
    InvalidateSubtree();
    property = value;
    InvalidateSubtree();
  }
  void InvalidateSubtree();
  void InvalidateArea(gfx::IntRect area);
  gfx::IntRect SubtreeExtent() const;
  gfx::IntRect OwnExtent() const;
  gfx::IntRect Rotated(const gfx::IntRect& area) const;
  gfx::Matrix RotationMatrix() const;
  uint8_t OpacityBelow(const CView* group) const;
  bool LiesOffScreen() const;
  void RenderContent();
  void DropCaches();

  static CView* FindFocusable(CView* start, CView* CView::* sibling, CView* CView::* child);
  void ChangeLinkMark(bool on);
  void Deliver(PointerHook hook, const PointerEvent& event);
  void Bubble(PointerHook hook, const PointerEvent& event);

  CView* parent_ = nullptr;
  CView* first_child_ = nullptr;
  CView* last_child_ = nullptr;
  CView* next_sibling_ = nullptr;
  CView* previous_sibling_ = nullptr;
  Ref<CViewDelegate> delegate_;
  Ref<CLayoutManager> layout_;
  std::vector<Subscription> listeners_;
  int64_t id_ = 0;

  gfx::IntPoint position_;
  gfx::IntPoint screen_;
  int width_ = 0;
  int height_ = 0;
  WeakRef<CView> origin_;
  WeakRef<CView> child_origin_;
  bool ignore_child_origin_ = false;

  Alignment h_align_ = Alignment::None;
  Alignment v_align_ = Alignment::None;
  gfx::IntPoint margin_;
  int fit_extra1_ = 0;
  int fit_extra2_ = 0;
  int fit_extra_height_ = 0;
  bool fit_both_ = false;
  bool fit_width_ = false;
  bool fit_height_ = false;
  bool keep_inside_ = false;
  bool no_parent_refit_ = false;
  bool laying_out_ = false;
  bool layout_requested_ = false;
  bool refit_requested_ = false;
  bool relayout_requested_ = false;
  int layout_holds_ = 0;

  bool visible_ = true;
  bool clip_children_ = false;
  bool flatten_ = false;
  bool blur_behind_ = false;
  bool use_color_matrix_ = false;
  bool outline_ = false;
  uint8_t opacity_ = gfx::kOpaque;
  int rotation_ = 0;
  gfx::IntPoint pivot_;
  int outline_width_ = 0;
  std::unique_ptr<gfx::ColorMatrix> color_matrix_;

  bool dirty_ = false;
  bool caches_released_ = false;
  bool has_content_ = false;
  bool opaque_ = false;
  bool no_clear_ = false;
  bool frame_fill_ = true;
  bool frame_border_ = true;
  bool glow_ = false;
  bool draw_image_ = false;
  gfx::BlurStyle glow_style_ = gfx::BlurStyle::Normal;
  gfx::Color background_ = gfx::kTransparent;
  gfx::Color foreground_ = gfx::kTransparent;
  float scale_ = 1;
  const gfx::Bitmap* image_ = nullptr;
  std::unique_ptr<CBitmapCache> cache_;
  std::unique_ptr<gfx::Bitmap> flattened_;

  bool focusable_ = false;
  bool enabled_ = false;
  bool pass_keys_to_next_ = false;
  bool hit_testable_ = false;
  bool link_mark_enabled_ = false;
  bool link_mark_ = false;
  WeakRef<CView> focus_link_;
  WeakRef<CView> marked_view_;
};

// Holds the view's layout (see CView::HoldLayout) for as long as it lives, and keeps the view.
class LayoutHold {
 public:
  explicit LayoutHold(CView* view) : view_(view) {
    if (view_) view_->HoldLayout();
  }
  ~LayoutHold() {
    if (view_) view_->ReleaseLayout();
  }
  LayoutHold(const LayoutHold&) = delete;
  LayoutHold& operator=(const LayoutHold&) = delete;

 private:
  Ref<CView> view_;
};

}  // namespace toolkit
