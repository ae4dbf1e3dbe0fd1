#pragma once

#include "platform/base.h"

namespace board {

// Gives the text console the glyphs of all the board's languages.
Status InstallTextFont();

}  // namespace board
