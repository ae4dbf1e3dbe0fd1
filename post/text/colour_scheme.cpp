#include "post/text/colour_scheme.h"

namespace post {

ColourScheme& EngineColours() {
  static ColourScheme colours;
  return colours;
}

ColourScheme GetColorScheme() { return EngineColours(); }

ColourScheme CallGetColoursHook() { return engine::CallHook(HookGetColours, GetColorScheme); }

}  // namespace post
