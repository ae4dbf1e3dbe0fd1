#include "toolkit/controls/containers/setup_page_container.h"

#include "toolkit/controls/containers/horizontal_list_container.h"

namespace toolkit {

CVelkSetupPageContainer::CVelkSetupPageContainer(CView& parent) : CPageContainer(parent) {
  SetClassId(kClassId);
}

void CVelkSetupPageContainer::Notify(NotifyCode code) {
  if (!view().GetParent()) return;
  switch (code) {
    case NotifyCode::Left: return SendToTabStrip(KeyAction::Left);
    case NotifyCode::Right: return SendToTabStrip(KeyAction::Right);
    case NotifyCode::Tab: return view().NotifyAncestor(code);
    case NotifyCode::FocusEntered:
      LinkFocus();
      view().UpdateLinkMark();
      return ReportFocusedItem();
    default: return;
  }
}

void CVelkSetupPageContainer::SendToTabStrip(KeyAction action) {
  for (CView& child : view().Children()) {
    if (DelegateAs<CHorizontalListContainer>(&child)) {
      child.OnKey(action);
      return;
    }
  }
}

void CVelkSetupPageContainer::ReportFocusedItem() {
  const CView* item = view().GetFocusLink();
  if (!DelegateAs<CPageContainer>(item)) return;
  while (item->GetFocusLink()) item = item->GetFocusLink();
  if (const CControlBase* control = Of(item)) {
    Report({.code = ControlEvent::FocusedItem, .item = control->GetActionId()});
  }
}

}  // namespace toolkit
