// The dialog that shows how far a long operation has come.
#pragma once

#include "platform/protocols/post_manager.h"

namespace frontend {

// Opens, updates (which needs the caller's box) or closes the dialog. Each call paints it once and
// returns. Other operations do nothing.
Status RunProgressDialog(ProgressOperation operation, const char16_t* title,
                         const char16_t* message, uint64_t percent, void** box);

// The post manager's progress box while setup runs.
Status ProgressBoxEntry(ProgressOperation operation, const char16_t* title, const char16_t* message,
                        const char16_t* footer, uint64_t percent, void** box, KeyCombination* key);

}  // namespace frontend
