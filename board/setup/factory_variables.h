#pragma once

#include "platform/base.h"

namespace board {

// Creates, with its default value, each of the board's variables that is missing or has the wrong
// size. That includes the volatile ones: the default stores and the list of languages.
Status CreateFactoryVariables();

}  // namespace board
