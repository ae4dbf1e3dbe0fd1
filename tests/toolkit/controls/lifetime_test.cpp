// A control leaves nothing behind, whether it is freed in the middle of an interaction or from
// inside any one of its own callbacks.
#include "tests/toolkit/controls/controls_test.h"
#include "toolkit/controls/basic/edit_box.h"
#include "toolkit/controls/basic/item_button.h"
#include "toolkit/controls/basic/label.h"
#include "toolkit/controls/basic/progress_bar.h"
#include "toolkit/controls/basic/separator.h"
#include "toolkit/controls/basic/text_area.h"
#include "toolkit/controls/basic/toggle_switch.h"
#include "toolkit/controls/choice/combo_box.h"
#include "toolkit/controls/choice/option_item.h"
#include "toolkit/controls/choice/option_list.h"
#include "toolkit/controls/containers/flow_container.h"
#include "toolkit/controls/containers/grid_container.h"
#include "toolkit/controls/containers/horizontal_list_container.h"
#include "toolkit/controls/containers/popup_container.h"
#include "toolkit/controls/containers/reorder_list_container.h"
#include "toolkit/controls/containers/setup_page_container.h"
#include "toolkit/controls/containers/sliding_panel_container.h"
#include "toolkit/controls/containers/tree_node_container.h"
#include "toolkit/controls/containers/vertical_list_container.h"
#include "toolkit/controls/pictures/dial_gauge.h"
#include "toolkit/controls/pictures/icon_tile.h"
#include "toolkit/controls/pictures/image_button.h"
#include "toolkit/controls/pictures/image_transition.h"
#include "toolkit/controls/pictures/spinner.h"
#include "toolkit/controls/shared_state.h"
#include "toolkit/controls/time/clock.h"
#include "toolkit/controls/time/date_picker.h"
#include "toolkit/controls/time/time_picker.h"
#include "toolkit/core/loop/listener.h"
#include "toolkit/core/view/pointer_icon.h"

namespace test {
namespace {

using namespace toolkit;

// Lists the view and all its descendants, parents first. The references are weak, so they can be
// asked after the tree is freed whether anything survived.
void CollectViews(CView& view, std::vector<WeakRef<CView>>& views) {
  views.emplace_back(&view);
  for (CView& child : view.Children()) CollectViews(child, views);
}

template <typename T>
class LifetimeTest : public ControlsTest {
 protected:
  // The control is given all that any class could use, inside a window.
  CView& BuildWindow() {
    auto& window = Add<CPageContainer>(content(), {0, 0, 800, 600});
    T& control = Add<T>(window.view(), {100, 100, 200, 60},
                        {{Attr::ReportHover, true},
                         {Attr::ConfirmOnChange, true},
                         {Attr::RefreshPeriod, 5},
                         {Attr::ActivateChildOnFocus, true},
                         {Attr::Orientation, Orientation::Vertical}});
    // The branch is picked at compile time by class: lists of options get twelve entries, both
    // pickers a date, and the remaining classes a short text.
    if constexpr (std::is_same_v<T, COptionList> || std::is_same_v<T, CComboBox>) {
      control.SetOptionTable(OptionTable{std::vector<String>(12, u"Option"), {}});
    } else if constexpr (std::is_base_of_v<CPicker, T>) {
      control.SetValueKind(ValueKind::Date);
      control.SetData(efi::Time{2024, 3, 7, 9, 5, 0});
    } else {
      control.SetOptionTable(TextLimits{0, 9});
      WithText(control, u"Text");
    }

    constexpr bool kHoldsButtons =
        std::is_base_of_v<CPageContainer, T> || std::is_base_of_v<CScrollingContainer, T> ||
        std::is_same_v<T, CFlowContainer> || std::is_same_v<T, CGridContainer> ||
        std::is_same_v<T, CSlidingPanelContainer>;
    // Containers get three focusable buttons, other controls take the focus themselves. Either way
    // FocusFirst finds something inside the control under test.
    if constexpr (kHoldsButtons) {
      for (int i = 0; i < 3; ++i)
        Focusable(Add<CButton>(*control.GetContentView(), {0, 0, 90, 30}));
    } else {
      Focusable(control);
    }
    if constexpr (std::is_base_of_v<CPageContainer, T>) page_ = &control;
    AddButtons(window, 1);
    return window.view();
  }

  // Ends with a drop-down open, a page sliding and a drag under way, for those that have them.
  void Operate() {
    // The window may be freed during any of these steps, so they use only screen points, the focus
    // manager and the weak page_, never the control itself. The points lie within its 100 to 300
    // by 100 to 160.
    GetFocusManager().FocusFirst();
    Click({110, 110});
    Click({295, 110});
    Drag({110, 110}, {110, 150}, 2);
    GetFocusManager().FocusFirst();
    Type(u"\r+x");
    for (const auto key : {KeyAction::Escape, KeyAction::Right, KeyAction::End}) Press(key);
    Wait(500);
    GetFocusManager().FocusFirst();
    Press(KeyAction::Enter);
    MovePointer({110, 110});
    // The button is left down on purpose, so that a window still alive here is freed in the middle
    // of a press.
    PressLeft();
    MovePointer({112, 120});
    if (page_) page_->StartSlide();
  }

  // Frees the window inside that call of a callback. False when there are not that many calls: it
  // is then freed after the last action.
  bool FreeInCall(size_t call) {
    // Both are read before the window is built, so whatever it and its control take must be given
    // back for the later comparison to hold.
    const ToolkitUsage usage = ToolkitUsage::Now();
    const CListener* listeners = GetListenerList().head();
    const WeakRef<CView> window = &BuildWindow();
    std::vector<WeakRef<CView>> views;
    // The views are collected right before the freeing, so those that the interaction added to the
    // window are checked as well.
    const auto free_window = [&] {
      CollectViews(*window, views);
      window->RemoveFromParent();
    };
    size_t calls = 0;
    // Calls are numbered from 0. The count goes up before the window is freed, so a callback
    // caused by the freeing itself has another number and cannot free it twice.
    owner = [&](const ActionEvent&) {
      if (calls++ == call) free_window();
    };
    Operate();
    // The callback refers to locals of this function and must be gone before they are. Clearing it
    // here also keeps a freeing after the last action out of the count.
    owner = {};
    if (calls <= call) free_window();

    for (const WeakRef<CView>& view : views) EXPECT_EQ(view.get(), nullptr);
    EXPECT_EQ(ToolkitUsage::Now(), usage);
    EXPECT_EQ(GetListenerList().head(), listeners);
    // These are shared by the whole toolkit and outlive the window, so an interaction cut short
    // must still leave them at rest.
    EXPECT_TRUE(SharedState().row_refresh_enabled);
    EXPECT_EQ(GetDesktop().pointer_icon().shape(), PointerShape::Normal);
    // Ends the press that Operate left and parks the pointer outside the 800 x 600 window, so the
    // next round starts clean.
    ReleaseLeft();
    MovePointer({900, 700});
    return calls > call;
  }

 private:
  // Stays null for classes that are not pages, and turns null when the window is freed, which lets
  // Operate skip the slide.
  WeakRef<CPageContainer> page_;
};

using Controls =
    testing::Types<CLabel, CProgressBar, CSeparator, CButton, CItemButton, CEditBox, COptionItem,
                   COptionList, CComboBox, CPageContainer, CPopupContainer, CVelkSetupPageContainer,
                   CVerticalListContainer, CHorizontalListContainer, CReorderListContainer,
                   CFlowContainer, CTreeNodeContainer, CTextArea, CToggleSwitch, CImage,
                   CImageButton, CImageTransition, CIconTile, CSpinner, CDialGauge, CClock,
                   CDatePicker, CTimePicker, CGridContainer, CSlidingPanelContainer>;
TYPED_TEST_SUITE(LifetimeTest, Controls);

TYPED_TEST(LifetimeTest, LeavesNothingBehind) {
  // Lets work pending from the set-up finish before the first usage count is taken.
  this->Settle();
  // A class that makes five calls is run six times: freed inside calls 0 to 4, then after the last
  // action. The first failure ends the loop, and the trace names the call.
  for (size_t call = 0; !this->HasFailure(); ++call) {
    SCOPED_TRACE(call);
    if (!this->FreeInCall(call)) break;
  }
}

}  // namespace
}  // namespace test
