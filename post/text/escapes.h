// Colour escape sequences in display strings: ESC [ bright ; foreground ; background m.
#pragma once

#include <cstdint>

#include "platform/base.h"

namespace post {

// The length of the sequence that `text` starts with; 0 when it starts with none.
size_t ColourSequenceLength(StringView text);

// `attribute` with the parts that the sequence names replaced.
uint8_t ApplyColourSequence(StringView sequence, uint8_t attribute);

// The last sequence in the text; empty when there is none.
StringView ExtractColourSequence(StringView text);

// The text without its sequences, those written out as "\x1b[" included.
String StripColorEscapes(StringView text);

}  // namespace post
