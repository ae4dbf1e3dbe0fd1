// The list of languages that drops from a language button.
#pragma once

#include "frontend/elements/element_node.h"

namespace frontend {

// Opens it just below the button.
void OpenLanguagePopup(const ElementNode& button);

}  // namespace frontend
