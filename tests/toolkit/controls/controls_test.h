// A fixture that builds controls as the screens do, and records what they report.
#pragma once

#include <initializer_list>
#include <ostream>

#include "platform/text.h"
#include "tests/toolkit/support/desktop_test.h"
#include "toolkit/controls/basic/button.h"
#include "toolkit/controls/control_base.h"
#include "toolkit/core/text/text_view.h"

namespace test {

// An event that outlives its callback. Every control's action id is the control itself.
struct Heard {
  const void* from;
  toolkit::ControlEvent code;
  std::optional<uint64_t> number{};
  std::optional<String> text{};
  toolkit::IdList order{};
  const void* item = nullptr;

  bool operator==(const Heard&) const = default;
  friend void PrintTo(const Heard& event, std::ostream* out) {
    *out << "event " << std::to_underlying(event.code) << " from " << event.from;
    if (event.number) *out << " number " << *event.number;
    if (event.text) *out << " text " << Narrow(*event.text);
    for (const uint16_t id : event.order) *out << ' ' << id;
  }
};

using Events = std::vector<Heard>;

class ControlsTest : public DesktopTest {
 protected:
  using Style = std::initializer_list<toolkit::Attribute>;

  // Creates a control at `place` (x, y, width, height) and makes it report here.
  template <typename T>
  T& Add(toolkit::CView& parent, std::array<int, 4> place, toolkit::AttributeList style = {}) {
    using enum toolkit::Attr;
    std::vector<toolkit::Attribute> attributes{
        {X, place[0]}, {Y, place[1]}, {Width, place[2]}, {Height, place[3]}, {TextSize, 14}};
    attributes.insert(attributes.end(), style.begin(), style.end());
    T& control = toolkit::Create<T>(parent);
    control.SetActionId(&control);
    control.ApplyAttributes(attributes);
    control.SetActionCallback(
        [this](toolkit::ActionId id, const toolkit::ActionEvent& event) { Hear(id, event); });
    control.SetState(toolkit::ControlState::Normal);
    return control;
  }
  template <typename T>
  T& Add(toolkit::CView& parent, std::array<int, 4> place, Style style) {
    return Add<T>(parent, place, toolkit::AttributeList{style.begin(), style.size()});
  }

  template <typename T>
  static T& Focusable(T& control) {
    control.SetFocusable(true);
    control.RegisterFocusable();
    return control;
  }

  template <typename T>
  static T& WithText(T& control, StringView text) {
    control.SetValueKind(toolkit::ValueKind::Text);
    control.SetData(text);
    return control;
  }

  // Focusable buttons, for a container to arrange or navigate.
  std::vector<toolkit::CButton*> AddButtons(toolkit::CControlBase& container, size_t count,
                                            int width = 100, int height = 40) {
    std::vector<toolkit::CButton*> buttons;
    while (buttons.size() < count) {
      auto& button = toolkit::Create<toolkit::CButton>(*container.GetContentView());
      button.view().SetSize(width, height);
      button.SetActionId(&button);
      button.SetState(toolkit::ControlState::Normal);
      buttons.push_back(&Focusable(button));
    }
    return buttons;
  }

  void Focus(const toolkit::CControlBase& control) {
    toolkit::GetFocusManager().SetFocus(&control.view());
    Settle();
    heard_.clear();
  }

  static toolkit::CControlBase* Focused() {
    return toolkit::CControlBase::Of(
        toolkit::GetFocusManager().Query(toolkit::FocusQuery::Focused));
  }

  // Presses the key and lets the scrolling end.
  void Navigate(KeyAction key, int times = 1) {
    while (times-- > 0) {
      Press(key);
      FinishAnimations();
    }
  }

  // What was reported since the last call, of one kind or of all.
  Events TakeEvents(std::optional<toolkit::ControlEvent> code = {}) {
    Events events = std::exchange(heard_, {});
    if (code) std::erase_if(events, [&](const Heard& event) { return event.code != code; });
    return events;
  }
  Events TakeActivations() { return TakeEvents(toolkit::ControlEvent::Activate); }

  // Runs in the callback, after the event has been recorded.
  std::function<void(const toolkit::ActionEvent&)> owner;

 private:
  void Hear(toolkit::ActionId id, const toolkit::ActionEvent& event) {
    heard_.push_back({id,
                      event.code,
                      event.number,
                      std::optional<String>{event.text},
                      {event.order.begin(), event.order.end()},
                      event.item});
    if (owner) owner(event);
  }

  Events heard_;
};

}  // namespace test
