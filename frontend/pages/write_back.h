// What the user does to a question goes into the engine's cache and to the question's driver.
#pragma once

#include "engine/forms/records.h"
#include "platform/efi/system.h"

namespace frontend {

// `value` is cut or padded with zeros to the question's storage width. A value that the driver
// refuses does not stay. Each of these ends by refreshing the page.
void CommitValue(const engine::ControlRecord& control, Bytes value);
void CommitOption(const engine::ControlRecord& control, size_t index, uint64_t value);
void CommitDateTime(const engine::ControlRecord& control, const efi::Time& time);
void RunAction(const engine::ControlRecord& control);

// A special item may give the link another destination.
void FollowLink(engine::ControlRecord& control);

}  // namespace frontend
