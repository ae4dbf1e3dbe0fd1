// Turns the controls of a page into rows.
#pragma once

#include "engine/forms/records.h"
#include "frontend/elements/element_node.h"

namespace frontend {

// One row, made by the rules of the control's own page wherever it is shown. None for a control
// that has nothing to show.
void AppendQuestionRow(ElementNode& content, const engine::ControlRecord& control);

// The rows of all the page's controls, with each template control expanded into its items.
void AppendPageRows(ElementNode& content, const engine::PageRecord& page);

}  // namespace frontend
