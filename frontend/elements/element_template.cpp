#include "frontend/elements/element_template.h"

#include "frontend/elements/tooltip.h"
#include "frontend/state.h"
#include "resources/string_id.h"
#include "resources/styles/widgets.h"

namespace frontend {
namespace {

std::function<Value()> ValueOf(Text text) {
  return [text = std::move(text)] { return text.Get(); };
}

std::function<void(const ActionEvent&)> IgnoringEvent(Action action) {
  if (!action) return {};
  return [action = std::move(action)](const ActionEvent&) { action(); };
}

Handlers ListHandlers(const ListSource& source) {
  return {
      .value = [selected = source.selected] { return selected ? selected() : 0; },
      .options = [entries = source.entries] { return toolkit::OptionTable{entries()}; },
      .on_activate =
          [on_choose = source.on_choose](const ActionEvent& event) {
            if (on_choose && event.number) on_choose(*event.number);
          },
  };
}

}  // namespace

Ref<ElementNode> BuildElementTree(const ElementTemplate& element) {
  if (!element.type) return {};
  Ref<ElementNode> node =
      MakeNode<ScreenItem>(*element.type, element.style, element.value_kind, element.handlers);
  for (const ElementTemplate& child : element.children) {
    if (child.type) AppendElement(*node, child);
  }
  return node;
}

ElementNode& AppendElement(ElementNode& parent, const ElementTemplate& element) {
  return parent.AppendChildNode(BuildElementTree(element));
}

ElementTemplate OnlyIf(bool condition, ElementTemplate element) {
  return condition ? std::move(element) : ElementTemplate{};
}

ElementTemplate Container(ElementType type, StyleKey style, ScreenTemplate children,
                          Handlers handlers) {
  return {type, style, ValueKind::None, std::move(handlers), std::move(children)};
}

ElementTemplate Page(StyleKey style, ScreenTemplate children) {
  return Container(ElementType::Page, style, std::move(children));
}

ElementTemplate Grid(StyleKey style, ScreenTemplate children) {
  return Container(ElementType::Grid, style, std::move(children));
}

ElementTemplate Screen(StyleKey style, Handlers handlers, ScreenTemplate children) {
  return Container(ElementType::Page, style, std::move(children), std::move(handlers));
}

ElementTemplate Popup(StyleKey style, Handlers handlers, ScreenTemplate children) {
  return Container(ElementType::Popup, style, std::move(children), std::move(handlers));
}

ElementTemplate Image(StyleKey style) { return {ElementType::Image, style}; }

ElementTemplate Separator(StyleKey style) { return {ElementType::Separator, style}; }

ElementTemplate Label(StyleKey style, Text text) {
  return {ElementType::Label, style, ValueKind::Text, {.value = ValueOf(std::move(text))}};
}

ElementTemplate Button(StyleKey style, Text text, Action action) {
  return {ElementType::Button,
          style,
          ValueKind::Text,
          {.value = ValueOf(std::move(text)), .on_activate = IgnoringEvent(std::move(action))}};
}

ElementTemplate ChoiceButton(StyleKey style, Text text, Action action, Action focused) {
  ElementTemplate button = Button(style, std::move(text), std::move(action));
  button.handlers.on_focus = [focused = std::move(focused)](bool gained) {
    if (gained) focused();
  };
  return button;
}

ElementTemplate HintedButton(StyleKey style, Text text, Text hint, Action action) {
  ElementTemplate button = Button(style, std::move(text), std::move(action));
  button.handlers.on_hover = [hint = std::move(hint)](bool entered) {
    entered ? ShowTooltip(hint.Get()) : HideTooltip();
  };
  return button;
}

ElementTemplate Clock(StyleKey style, Action action) {
  return {ElementType::Clock,
          style,
          ValueKind::None,
          {.on_activate = IgnoringEvent(std::move(action))}};
}

ElementTemplate TreeNode(StyleKey style, Text text, Action action, ScreenTemplate children) {
  return {ElementType::TreeNode,
          style,
          ValueKind::Text,
          {.value = ValueOf(std::move(text)), .on_activate = IgnoringEvent(std::move(action))},
          std::move(children)};
}

ElementTemplate OptionList(StyleKey style, const ListSource& source) {
  return {ElementType::OptionList, style, ValueKind::Option, ListHandlers(source)};
}

ElementTemplate ComboBox(StyleKey style, const ListSource& source) {
  return {ElementType::ComboBox, style, ValueKind::Option, ListHandlers(source)};
}

ElementTemplate BrandMark() { return OnlyIf(!State().hide_title_image, Image(style::kBrandMark)); }

ElementTemplate ModeTitle(StringId mode) {
  // clang-format off
  return Container(ElementType::HorizontalList, style::kModeTitle, {
      Image(style::kModeTitleRule),
      Label(style::kSetupName, StringId::SetupHeaderTitle),
      Label(style::kModeTitleSlash, String{u"/"}),
      Label(style::kModeName, mode),
  });
  // clang-format on
}

}  // namespace frontend
