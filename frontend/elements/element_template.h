// Screen templates: a screen written as a nested list of its elements.
//
//   Popup(style::kRoot, {.on_escape = ShowReturnWindow}, {
//       Image(style::kVeil),
//       Label(style::kTitle, StringId::BootMenu),
//       Button(style::kCancel, StringId::Cancel, ShowReturnWindow),
//   })
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "frontend/elements/element_node.h"
#include "frontend/elements/screen_item.h"
#include "frontend/elements/text.h"

namespace frontend {

// The functions below make the common ones. Any other is written out:
//   {ElementType::ProgressBar, style::kBar, ValueKind::Unsigned32, {.value = Percent}}
struct ElementTemplate {
  std::optional<ElementType> type;  // None for an element that is left out.
  StyleKey style;
  ValueKind value_kind = ValueKind::None;
  Handlers handlers;
  std::vector<ElementTemplate> children;
};

using ScreenTemplate = std::vector<ElementTemplate>;
using Action = std::function<void()>;

// Null for an element that is left out.
Ref<ElementNode> BuildElementTree(const ElementTemplate& element);

// Adds to a tree that exists. The controls come with the parent's next refresh.
ElementNode& AppendElement(ElementNode& parent, const ElementTemplate& element);

// The element, or one that is left out.
ElementTemplate OnlyIf(bool condition, ElementTemplate element);

// ---- Containers

ElementTemplate Container(ElementType type, StyleKey style, ScreenTemplate children = {},
                          Handlers handlers = {});
ElementTemplate Page(StyleKey style, ScreenTemplate children = {});
ElementTemplate Grid(StyleKey style, ScreenTemplate children = {});
// The roots of a full screen and of a dialog.
ElementTemplate Screen(StyleKey style, Handlers handlers, ScreenTemplate children);
ElementTemplate Popup(StyleKey style, Handlers handlers, ScreenTemplate children);

// ---- Controls

ElementTemplate Image(StyleKey style);
ElementTemplate Separator(StyleKey style);
ElementTemplate Label(StyleKey style, Text text);
ElementTemplate Button(StyleKey style, Text text, Action action);
// One of a few choices with a Next beside them: `focused` runs whenever it takes the focus, which
// shows it as the one picked until another is pressed.
ElementTemplate ChoiceButton(StyleKey style, Text text, Action action, Action focused);
// With a tooltip while the pointer is over it. The style needs Attr::ReportHover.
ElementTemplate HintedButton(StyleKey style, Text text, Text hint, Action action);
ElementTemplate Clock(StyleKey style, Action action);
// A row of a tree that acts as a button; `children` are the rows that unfold below it.
ElementTemplate TreeNode(StyleKey style, Text text, Action action, ScreenTemplate children);

// The entries of a list, and what choosing one does.
struct ListSource {
  std::function<std::vector<String>()> entries;
  std::function<size_t()> selected;  // By default the first.
  std::function<void(size_t index)> on_choose;
};

ElementTemplate OptionList(StyleKey style, const ListSource& source);
ElementTemplate ComboBox(StyleKey style, const ListSource& source);

// Only where the platform's settings have not switched it off.
ElementTemplate BrandMark();
// The header's title, behind the brand mark: the setup's name and `mode`.
ElementTemplate ModeTitle(StringId mode);

}  // namespace frontend
