// The four kinds of object that the event loop calls.
#pragma once

#include <cstdint>

#include "platform/key.h"

namespace toolkit {

class CView;

// Receives every key, and the focus requests that the application broadcasts.
class KeyHandler {
 public:
  // True when the key was consumed.
  virtual bool OnKey(KeyAction action) = 0;
  virtual void AddFocusable(CView* /*view*/, bool /*enabled*/) {}
  virtual void FocusFirst() {}
  virtual void Clear() {}
  virtual void SetFocus(CView* /*view*/) {}

 protected:
  ~KeyHandler() = default;
};

// Receives the pointer's moves and buttons, in screen pixels.
class PointerHandler {
 public:
  virtual void Move(int /*x*/, int /*y*/) {}
  virtual void LeftDown(int /*x*/, int /*y*/) {}
  virtual void LeftUp(int /*x*/, int /*y*/) {}
  virtual void RightDown(int /*x*/, int /*y*/) {}
  virtual void RightUp(int /*x*/, int /*y*/) {}
  virtual void Aux(int /*x*/, int /*y*/) {}
  virtual void ClearHover() {}
  // A step of the wheel, up or down. True when the handler has used it; otherwise it goes to the
  // focus as the key Up or Down.
  virtual bool Wheel(int /*x*/, int /*y*/, bool /*up*/) { return false; }
  // A release of the left button that must not count as a click.
  virtual void CancelPress() { LeftUp(0, 0); }

 protected:
  ~PointerHandler() = default;
};

// Runs once for every period that has passed.
class PeriodicTask {
 public:
  virtual void Run() = 0;

 protected:
  ~PeriodicTask() = default;
};

// The steps at the start of a loop turn, each run only when it was requested.
enum class RepaintKind : uint32_t {
  Full = 1,       // Dirty views draw themselves.
  Dirty = 2,      // Dirty rectangles go to the screen.
  Animation = 3,  // Animations take a step.
};

class RepaintListener {
 public:
  virtual void OnNotify(RepaintKind kind, uint32_t argument) = 0;

 protected:
  ~RepaintListener() = default;
};

}  // namespace toolkit
