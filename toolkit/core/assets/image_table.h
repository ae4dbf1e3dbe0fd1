// A hash table of images, keyed by bytes.
#pragma once

#include "platform/base.h"
#include "platform/graphics/bitmap.h"

namespace toolkit {

// Made to last as long as the driver: nothing is ever removed, and no image changes its address.
class ImageTable {
 public:
  // Null when the key is not there.
  const gfx::Bitmap* Find(Bytes key) const;
  // An image that had the key before is replaced in place.
  const gfx::Bitmap& Store(Bytes key, gfx::Bitmap image);

 private:
  struct Entry;

  Entry* FindEntry(Bytes key) const;

  Entry* entries_ = nullptr;
};

}  // namespace toolkit
