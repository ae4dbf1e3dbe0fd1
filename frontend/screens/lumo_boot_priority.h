// The Lumo page's boot priority: the shown boot options as rows that the user drags into order,
// and the switch that gives the list the whole column.
#pragma once

#include "frontend/elements/element_template.h"

namespace frontend {

ElementTemplate BootPriorityPanel();

// Makes the rows anew from the order as it stands.
void BuildBootPriorityRows();
// Once the rows have controls.
void NumberBootRows();
// Rows anew when the order has changed behind the page, unless the user is arranging it here.
void FollowStoredBootOrder();

}  // namespace frontend
