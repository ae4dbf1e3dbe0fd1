#include "frontend/elements/control_factory.h"

#include "frontend/tools/fan_curve_container.h"
#include "frontend/tools/fan_profile_plot.h"
#include "toolkit/controls/basic/button.h"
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
#include "toolkit/controls/containers/page_container.h"
#include "toolkit/controls/containers/popup_container.h"
#include "toolkit/controls/containers/reorder_list_container.h"
#include "toolkit/controls/containers/setup_page_container.h"
#include "toolkit/controls/containers/sliding_panel_container.h"
#include "toolkit/controls/containers/tree_node_container.h"
#include "toolkit/controls/containers/vertical_list_container.h"
#include "toolkit/controls/pictures/dial_gauge.h"
#include "toolkit/controls/pictures/icon_tile.h"
#include "toolkit/controls/pictures/image.h"
#include "toolkit/controls/pictures/image_button.h"
#include "toolkit/controls/pictures/image_transition.h"
#include "toolkit/controls/pictures/spinner.h"
#include "toolkit/controls/time/clock.h"
#include "toolkit/controls/time/date_picker.h"
#include "toolkit/controls/time/time_picker.h"

namespace frontend {
namespace {

using toolkit::CControlBase;
using toolkit::CView;
using toolkit::ElementType;

template <typename Control>
CControlBase* Make(CView& parent) {
  return &toolkit::Create<Control>(parent);
}

struct ControlClass {
  ElementType type;
  CControlBase* (*make)(CView& parent);
};

constexpr ControlClass kControlClasses[] = {
    {ElementType::Label, Make<toolkit::CLabel>},
    {ElementType::Button, Make<toolkit::CButton>},
    {ElementType::ToggleSwitch, Make<toolkit::CToggleSwitch>},
    {ElementType::OptionList, Make<toolkit::COptionList>},
    {ElementType::Image, Make<toolkit::CImage>},
    {ElementType::EditBox, Make<toolkit::CEditBox>},
    {ElementType::ComboBox, Make<toolkit::CComboBox>},
    {ElementType::DialGauge, Make<toolkit::CDialGauge>},
    {ElementType::DatePicker, Make<toolkit::CDatePicker>},
    {ElementType::TimePicker, Make<toolkit::CTimePicker>},
    {ElementType::ProgressBar, Make<toolkit::CProgressBar>},
    {ElementType::OptionItem, Make<toolkit::COptionItem>},
    {ElementType::TextArea, Make<toolkit::CTextArea>},
    {ElementType::Clock, Make<toolkit::CClock>},
    {ElementType::IconTile, Make<toolkit::CIconTile>},
    {ElementType::Separator, Make<toolkit::CSeparator>},
    {ElementType::Spinner, Make<toolkit::CSpinner>},
    {ElementType::ImageTransition, Make<toolkit::CImageTransition>},
    {ElementType::ImageButton, Make<toolkit::CImageButton>},
    {ElementType::ItemButton, Make<toolkit::CItemButton>},
    {ElementType::Page, Make<toolkit::CPageContainer>},
    {ElementType::VerticalList, Make<toolkit::CVerticalListContainer>},
    {ElementType::HorizontalList, Make<toolkit::CHorizontalListContainer>},
    {ElementType::Grid, Make<toolkit::CGridContainer>},
    {ElementType::SlidingPanel, Make<toolkit::CSlidingPanelContainer>},
    {ElementType::Flow, Make<toolkit::CFlowContainer>},
    {ElementType::ReorderList, Make<toolkit::CReorderListContainer>},
    {ElementType::TreeNode, Make<toolkit::CTreeNodeContainer>},
    {ElementType::Popup, Make<toolkit::CPopupContainer>},
    {ElementType::SetupPage, Make<toolkit::CVelkSetupPageContainer>},
    {ElementType::FanCurve, Make<CFanCurveContainer>},
    {ElementType::FanProfilePlot, Make<CFanProfilePlot>},
};

}  // namespace

CControlBase* CreateElementControl(ElementType type, CView& parent) {
  for (const ControlClass& row : kControlClasses) {
    if (row.type == type) return row.make(parent);
  }
  return nullptr;
}

}  // namespace frontend
