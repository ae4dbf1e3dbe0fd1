#include "resources/built_in_font.h"

Bytes BuiltInFontFile() {
  static constexpr uint8_t kFile[] = {
#include "resources/built_in.inc"
  };
  return kFile;
}
