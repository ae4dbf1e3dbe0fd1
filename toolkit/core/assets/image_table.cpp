#include "toolkit/core/assets/image_table.h"

#include <uthash.h>

// The hash function in these macros marks its fall-throughs only with comments.
#pragma clang diagnostic ignored "-Wimplicit-fallthrough"

namespace toolkit {

struct ImageTable::Entry {
  ByteVector key;
  gfx::Bitmap image;
  UT_hash_handle hh;
};

const gfx::Bitmap* ImageTable::Find(Bytes key) const {
  const Entry* entry = FindEntry(key);
  return entry ? &entry->image : nullptr;
}

const gfx::Bitmap& ImageTable::Store(Bytes key, gfx::Bitmap image) {
  Entry* entry = FindEntry(key);
  if (!entry) {
    entry = new Entry{.key = ToVector(key)};
    HASH_ADD_KEYPTR(hh, entries_, entry->key.data(), entry->key.size(), entry);
  }
  entry->image = std::move(image);
  return entry->image;
}

ImageTable::Entry* ImageTable::FindEntry(Bytes key) const {
  Entry* entry = nullptr;
  HASH_FIND(hh, entries_, key.data(), key.size(), entry);
  return entry;
}

}  // namespace toolkit
