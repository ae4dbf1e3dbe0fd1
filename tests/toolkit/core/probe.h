// A component that writes down the events it gets.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "tests/toolkit/support/desktop_test.h"

namespace toolkit {

using Log = std::vector<std::string>;

class Probe final : public CViewDelegate {
 public:
  Probe(CView& parent, std::string name, const gfx::IntRect& place, Log& log)
      : CViewDelegate(parent), name_(std::move(name)), log_(log) {
    view().SetPosition(place.left, place.top);
    view().SetSize(place.width(), place.height());
    view().SetHitTestable(true);
    view().SetFocusable(true);
    view().SetEnabled(true);
  }

  const std::string& name() const { return name_; }

  void Draw(gfx::Canvas& canvas) override {
    ++draws;
    if (on_draw) on_draw(canvas);
  }
  void PointerDown(const PointerEvent& event) override { Note("down", event); }
  void PointerUp(const PointerEvent& event) override { Note("up", event); }
  void PointerUpElsewhere(const PointerEvent& event) override { Note("elsewhere", event); }
  void Click(const PointerEvent& event) override { Note("click", event); }
  void AuxButton(const PointerEvent& event) override { Note("aux", event); }
  void CapturedMove(const PointerEvent& event) override { Note("drag", event); }
  void PointerEnter(const PointerEvent& event) override { Note("enter", event); }
  void PointerLeave(const PointerEvent& event) override { Note("leave", event); }
  void FocusGained() override { Note("gained"); }
  void FocusLost() override { Note("lost"); }
  void Timer(uint32_t id) override { Note("timer" + std::to_string(id)); }
  void Notify(NotifyCode) override { Note("notify"); }
  void LinkMarkChanged() override { Note(view().GetLinkMark() ? "marked" : "unmarked"); }
  bool KeyPress(KeyAction action) override {
    last_key = action;
    Note("key");
    return consumes_keys;
  }

  int draws = 0;
  bool consumes_keys = false;
  KeyAction last_key = KeyAction::None;
  gfx::IntPoint last_position;
  std::function<void(gfx::Canvas&)> on_draw;
  std::function<void(const std::string& event)> on_event;

 private:
  void Note(const std::string& event, const PointerEvent& pointer) {
    last_position = {pointer.x, pointer.y};
    Note(event);
  }
  // Noted last, so that a probe which `on_event` has freed too early is caught.
  void Note(const std::string& event) {
    if (on_event) on_event(event);
    log_.push_back(name_ + " " + event);
  }

  std::string name_;
  Log& log_;
};

class ProbeTest : public test::DesktopTest {
 protected:
  Probe& AddProbe(CView& parent, std::string name, const gfx::IntRect& place = {}) {
    return Create<Probe>(parent, std::move(name), place, log);
  }
  Log TakeLog() { return std::exchange(log, {}); }

  Log log;
};

}  // namespace toolkit
