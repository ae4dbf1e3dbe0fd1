// Saving, loading defaults or previous values, and leaving. An action that is given a
// confirmation asks it first.
#pragma once

#include "engine/variables/variable_cache.h"
#include "platform/base.h"

namespace engine {

struct MessageBoxTemplate;

// Signalled for other drivers.
inline constexpr Guid kValuesSavedGuid{"F7AE935C-E0CF-42C6-A634-E92D73AEB107"};  // Before a save.
inline constexpr Guid kSaveCompletedGuid{"D84BEFF0-159A-4B60-9AB9-AC5C474BD3B1"};
inline constexpr Guid kDefaultsLoadedGuid{"855FBEB3-0535-4A69-9B6C-2A90E5739707"};
inline constexpr Guid kPreviousValuesLoadedGuid{"AD138458-C1BF-4D2A-A806-6DFDA004024F"};

// Writes every variable. Aborted: a NO_SUBMIT_IF holds, the user has been told and nothing was
// written. Any other failure is that of the first write that failed; the rest were still made.
Status WriteAllValues();

// These return true when everything was saved.
bool SaveAllValues(const MessageBoxTemplate* confirmation);
bool SaveAllValuesNoConfirm();
bool SaveAndReset();

void LoadDefaultValues(DefaultSet set, const MessageBoxTemplate* confirmation = nullptr);
// Aborted when the user declines.
Status LoadPreviousValues(bool confirm = false);
// True when the user confirmed leaving.
bool DiscardAndExit();

}  // namespace engine
