#include "post/text/colour_scheme.h"

namespace post {

ColourScheme& EngineColours() {
  // The text screen's colours, made on first use and reached only through this function.
  static ColourScheme colours;
  return colours;
}

ColourScheme GetColorScheme() { return EngineColours(); }

ColourScheme CallGetColoursHook() { return engine::CallHook(HookGetColours, GetColorScheme); }

}  // namespace post
