// The root class of components: what gives a view its drawing and its behaviour.
#pragma once

#include <cstdint>
#include <utility>

#include "platform/key.h"
#include "toolkit/core/ref.h"
#include "toolkit/core/view/events.h"
#include "toolkit/core/view/view.h"

namespace toolkit {

class CControlBase;

// Names a class that other code must recognise; the object's address is the identity.
//
//   static constexpr ClassId kClassId{"CPageContainer"};   // and SetClassId(kClassId)
struct ClassId {
  const char* name;
};

// A delegate belongs to its view and is destroyed with it, just before the view's children. The
// view, its ancestors and so their delegates stay alive for as long as one of its events runs,
// even when the handler removes them from the tree.
class CViewDelegate : public RefCounted {
 public:
  CView* GetView() const { return view_; }
  // The same, for a delegate that is known to have its view.
  CView& view() const { return *view_; }

  // Draws into the view's cache, whose origin is the view's top left corner.
  virtual void Draw(gfx::Canvas& /*canvas*/) {}
  // False when Draw would put nothing over the view's background just now.
  virtual bool DrawsOverBackground() const { return true; }

  // Unless overridden, these pass the event on to the parent view.
  virtual void PointerDown(const PointerEvent& event);
  virtual void PointerUp(const PointerEvent& event);
  // For the focused view: a press on some other view has ended.
  virtual void PointerUpElsewhere(const PointerEvent& event);
  virtual void Click(const PointerEvent& event);
  virtual void AuxButton(const PointerEvent& event);
  // Sent on every move over the view, not only the first.
  virtual void PointerEnter(const PointerEvent& event);
  virtual void PointerLeave(const PointerEvent& event);

  // A move while the view holds the press.
  virtual void CapturedMove(const PointerEvent& /*event*/) {}

  // True when the key was consumed. The key itself is the application's current_key.
  virtual bool KeyPress(KeyAction /*action*/) { return false; }
  // A step of the wheel over the view while the focus is elsewhere: true when the view scrolls.
  virtual bool WheelTurned(bool /*up*/) { return false; }
  virtual void FocusGained() {}
  virtual void FocusLost() {}

  // Called by the view's setters, also when the value stayed the same.
  virtual void MovedX() {}
  virtual void MovedY() {}
  virtual void WidthChanged() {}
  virtual void HeightChanged() {}

  virtual void Timer(uint32_t /*id*/) {}
  virtual void Notify(NotifyCode /*code*/) {}
  virtual void LinkMarkChanged() {}

  const ClassId* GetClassId() const { return class_id_; }
  void SetClassId(const ClassId& id) { class_id_ = &id; }
  // Compares identities only: it knows nothing of base classes.
  bool IsKindOf(const ClassId& id) const { return class_id_ == &id; }
  // This delegate as a T when it carries T::kClassId, else null.
  template <typename T>
  T* As() {
    return IsKindOf(T::kClassId) ? static_cast<T*>(this) : nullptr;
  }
  // Every control answers, whatever identity it has.
  virtual CControlBase* AsControl() { return nullptr; }

 protected:
  // For a delegate that is given to CView::SetDelegate later.
  CViewDelegate() = default;
  // Creates a view as the parent's last child and becomes its delegate.
  explicit CViewDelegate(CView& parent);

 private:
  friend class CView;

  void SetView(CView* view) { view_ = view; }
  void PassToParent(void (CView::*handler)(const PointerEvent&), const PointerEvent& event) const;

  const ClassId* class_id_ = nullptr;
  CView* view_ = nullptr;
};

// Creates a component under `parent`. The view tree owns it: removing its view frees it.
//
//   auto& caption = Create<CTextView>(view());
template <typename T, typename... Args>
T& Create(CView& parent, Args&&... args) {
  return *new T(parent, std::forward<Args>(args)...);
}

}  // namespace toolkit
