#pragma once

#include "platform/base.h"

// The TrueType file held in the driver's own image, for text drawn while no font file is loaded.
Bytes BuiltInFontFile();
