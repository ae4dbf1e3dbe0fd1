// The base of every control and container.
#pragma once

#include <optional>
#include <span>

#include "toolkit/controls/action.h"
#include "toolkit/controls/attributes.h"
#include "toolkit/controls/control_state.h"
#include "toolkit/controls/control_style.h"
#include "toolkit/controls/option_table.h"
#include "toolkit/controls/value.h"
#include "toolkit/controls/widget.h"
#include "toolkit/core/input/focus_manager.h"
#include "toolkit/core/motion/animation.h"

namespace toolkit {

// The edge of a viewport that scrolling brings a child to: top or left, bottom or right.
enum class ScrollEdge : uint8_t { Start, End };

// A screen makes a control with Create<T>(parent), drives it through the operations below, and
// hears from it only through the action callback. Removing its view from the tree frees it.
//
//   auto& button = Create<CButton>(*page.GetContentView());
//   button.SetActionId(&item);
//   button.ApplyAttributes(kOkButtonStyle);
//   button.SetActionCallback(OnEvent);
//   button.SetValueKind(ValueKind::Text);
//   button.SetData(u"Ok");
//   button.SetState(ControlState::Normal);
//   button.RegisterFocusable();
class CControlBase : public CWidget, protected CAnimationClient {
 public:
  // The control whose view this is, if any.
  static CControlBase* Of(const CView* view);
  CControlBase* AsControl() final { return this; }

  // ---- Binding ----

  virtual void ApplyAttributes(AttributeList attributes);

  ActionId GetActionId() const { return action_id_; }
  void SetActionId(ActionId id) { action_id_ = id; }
  void SetActionCallback(ActionCallback callback) { callback_ = std::move(callback); }

  ValueKind GetValueKind() const { return value_kind_; }
  virtual void SetValueKind(ValueKind kind) { value_kind_ = kind; }
  const Value& GetData() const { return value_; }
  virtual void SetData(Value value);
  const OptionData& GetOptionTable() const { return options_; }
  virtual void SetOptionTable(OptionData options) { options_ = std::move(options); }

  ControlState GetState() const { return state_; }
  // A new control cannot take the focus before it has been given a state.
  virtual void SetState(ControlState state);
  virtual void SetFocusable(bool on) { view().SetFocusable(on); }
  // Adds a focusable control to the focus order, enabled when its state is Normal.
  void RegisterFocusable();

  // The view that takes the controls of child elements. Null when there can be none.
  virtual CView* GetContentView() { return nullptr; }

  // What the control stands for as an item of a reorderable list.
  std::optional<uint16_t> GetItemId() const { return item_id_; }
  void SetItemId(uint16_t id) { item_id_ = id; }

  // Does what Enter does on a button.
  virtual void Activate() {}

  // ---- Appearance ----

  // A change shows after UpdateAppearance.
  ControlStyle& style() { return style_; }
  const ControlStyle& style() const { return style_; }
  void SetNormalImage(const Guid& guid, uint16_t id) { style_.image.normal.Assign(guid, id); }
  void SetHoverImage(const Guid& guid, uint16_t id) { style_.image.hovered.Assign(guid, id); }
  void SetFocusImage(const Guid& guid, uint16_t id) { style_.image.focused.Assign(guid, id); }
  void SetFontKey(const Guid& key) { style_.font_key = key; }

  // Buttons and switches then look disabled, and go on working.
  bool IsGreyed() const { return greyed_; }
  void SetGreyed(bool on) { greyed_ = on; }

  bool IsActive() const { return state_ == ControlState::Normal; }
  bool IsHovered() const { return hovered_; }
  bool IsFocused() const { return focused_; }
  bool IsLinkMarked() const { return view().GetLinkMark(); }
  // By the state, the pointer and the focus.
  Look GetLook() const;
  // The base gives the frame the colours of the look.
  virtual void UpdateAppearance();

  // ---- Events ----

  // The arrows, Tab and the paging keys go to the enclosing container as notifications.
  bool KeyPress(KeyAction action) override;
  // These four tell the enclosing container, and leave redrawing to the subclass.
  void PointerEnter(const PointerEvent& event) override;
  void PointerLeave(const PointerEvent& event) override;
  void FocusGained() override;
  void FocusLost() override;
  // Passes focus notifications up and drops the others.
  void Notify(NotifyCode code) override;

  // ---- The keyboard and the focus order ----

  static const KeyRecord& GetKeyData();
  static char16_t GetKeyChar() { return GetKeyData().character; }
  static ScanCode GetKeyScanCode() { return GetKeyData().scan_code; }

  static CView* QueryFocusOrder(FocusQuery query) { return GetFocusManager().Query(query); }
  static void MoveInFocusOrder(std::span<CView* const> views);
  static void InsertIntoFocusOrder(CView* after, std::span<CView* const> views);
  static void RemoveFromFocusOrder(CView* after, std::span<CView* const> views);

 protected:
  explicit CControlBase(CView& parent);
  ~CControlBase() override;

  // Calls the callback, if there is one. The control outlives the call only within an event of
  // its view; elsewhere, wrap whatever follows it in view().WhileAlive.
  void Report(const ActionEvent& event) const;
  // The same, when the control also has an action id and is focusable.
  void ReportUserAction(const ActionEvent& event) const;
  bool ReportsUserActions() const;
  bool HasActionCallback() const { return static_cast<bool>(callback_); }

  void SetHovered(bool on) { hovered_ = on; }
  void SetFocused(bool on) { focused_ = on; }
  // For controls that light up under the pointer: the base's PointerEnter or PointerLeave, then
  // UpdateAppearance. False when nothing was done: the control is not active, or already hovered.
  bool BeginHover(const PointerEvent& event);
  bool EndHover(const PointerEvent& event);

  // Keeps a background that the view was given directly as the normal one.
  void AdoptViewBackground();
  void ChangeFrameColors(gfx::Color border, gfx::Color fill);

  // A container's answer to FocusEntered: it links to the view that took the focus, and tells the
  // container above that it has the focus itself.
  void LinkFocus();

  // Moves `content` in 100 ms so that `child` lies `margin` inside an edge of `viewport`.
  void AnimateScrollTo(CView& content, const CView& child, const CView& viewport, int margin,
                       Orientation axis, ScrollEdge edge);
  // The same at once, and vertically.
  void ScrollTo(CView& content, const CView& child, const CView& viewport, int margin,
                ScrollEdge edge);
  void StopScrolling() { scroll_animation_.Stop(); }

  // A subclass with an animation of its own gives it an id, and passes this one on to the base.
  static constexpr uint32_t kScrollAnimation = 0;
  void AnimationProgress(uint32_t id, double eased) override;

 private:
  void ApplyToView(const Attribute& attribute);

  ControlState state_ = ControlState::Normal;
  bool hovered_ = false;
  bool focused_ = false;
  bool greyed_ = false;

  ActionId action_id_ = nullptr;
  ActionCallback callback_;
  ValueKind value_kind_ = ValueKind::None;
  Value value_;
  OptionData options_;
  std::optional<uint16_t> item_id_;
  ControlStyle style_;

  CAnimation scroll_animation_;
  WeakRef<CView> scrolled_view_;
  gfx::IntPoint scroll_from_;
  gfx::IntPoint scroll_to_;
};

}  // namespace toolkit
