#include "post/textui/control_factory.h"

#include "post/textui/controls/action_control.h"
#include "post/textui/controls/ordered_list_control.h"
#include "post/textui/controls/page_tab_strip_control.h"
#include "post/textui/controls/popup_selection_control.h"
#include "post/textui/controls/prompt_item_control.h"
#include "post/textui/controls/reset_button_control.h"
#include "post/textui/controls/submenu_control.h"
#include "post/textui/controls/text_control.h"
#include "post/textui/fields/date_control.h"
#include "post/textui/fields/numeric_control.h"
#include "post/textui/fields/password_control.h"
#include "post/textui/fields/string_edit_control.h"
#include "post/textui/fields/time_control.h"
#include "post/widgets/memo_control.h"

namespace post {
namespace {

template <class Control>
std::unique_ptr<TextControlBase> Make() {
  return std::make_unique<Control>();
}

struct ControlTypeRow {
  engine::ControlType type;
  std::unique_ptr<TextControlBase> (*make)();
};

using enum engine::ControlType;

// INCONSISTENT_IF, NO_SUBMIT_IF, RULE and the other checkbox type show nothing.
constexpr ControlTypeRow kControlTypeTable[] = {
    {PageTabs, Make<PageTabStripControl>},
    {Link, Make<SubmenuControl>},
    {Prompt, Make<PromptItemControl>},
    {Text, Make<TextControl>},
    {String, Make<StringEditControl>},
    {Date, Make<DateControl>},
    {Time, Make<TimeControl>},
    {OneOf, Make<PopupSelectionControl>},
    {Checkbox, Make<PopupSelectionControl>},
    {Subtitle, Make<MemoControl>},
    {Numeric, Make<NumericControl>},
    {OrderedList, Make<OrderedListControl>},
    {Password, Make<PasswordControl>},
    {Action, Make<ActionControl>},
    {ResetButton, Make<ResetButtonControl>},
};

}  // namespace

std::unique_ptr<TextControlBase> MakeFrameControl(engine::ControlType type) {
  for (const ControlTypeRow& row : kControlTypeTable) {
    if (row.type == type) return row.make();
  }
  return nullptr;
}

}  // namespace post
