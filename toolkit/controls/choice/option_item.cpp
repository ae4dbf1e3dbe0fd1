/*
 * Reports Activate for a click and for Enter alike, since both run the row action set at
 * construction; Tab is left unhandled.
 */
#include "toolkit/controls/choice/option_item.h"

namespace toolkit {

COptionItem::COptionItem(CView& parent) : COptionRow(parent, parent.GetWidth()) {
  SetRowAction([this](size_t) { ReportUserAction({ControlEvent::Activate}); }, 0);
}

bool COptionItem::KeyPress(KeyAction action) {
  if (action == KeyAction::Tab) return false;
  if (action != KeyAction::Enter) return COptionRow::KeyPress(action);
  Activate();
  return true;
}

}  // namespace toolkit
