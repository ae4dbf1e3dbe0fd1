// The O.C. profile page: saves the settings to a USB drive and loads them back, through the
// callback of the platform component that opened it. engine::upcall::OpenOcProfilePage opens it.
#pragma once

#include <vector>

#include "platform/base.h"

namespace frontend {

// "prompt [value]" for every visible choice, check box, number and text of the other drivers'
// forms; empty when none qualifies.
std::vector<String> CollectCurrentSettings();

// The settings file: a byte-order mark, the time line, then the lines, each ended by CR LF.
ByteVector SettingsFileText(StringView time_line, std::span<const String> lines);

}  // namespace frontend
