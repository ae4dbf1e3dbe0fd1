// The class of control behind each element type.
#pragma once

#include "toolkit/controls/element_type.h"

namespace toolkit {
class CControlBase;
class CView;
}  // namespace toolkit

namespace frontend {

// A new control whose view, and with it the control, belongs to `parent`. Null for an unknown type.
toolkit::CControlBase* CreateElementControl(toolkit::ElementType type, toolkit::CView& parent);

}  // namespace frontend
