// The blur behind a view with BlurBehind.
#pragma once

#include "platform/graphics/bitmap.h"

namespace toolkit {

inline constexpr int kBoxBlurRadius = 10;

// Averages red, green and blue along the rows and then the columns, repeating the pixels at the
// edges. Every pixel ends up opaque.
void BoxBlur(gfx::Bitmap& bitmap);

}  // namespace toolkit
