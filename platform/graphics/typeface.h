#pragma once

#include <memory>
#include <vector>

#include "platform/base.h"
#include "platform/graphics/font.h"

struct FT_FaceRec_;
struct FT_SizeRec_;

namespace gfx {

class Outline;

// A TrueType font file, opened. It must outlive the paints that point to it.
class Typeface {
 public:
  static constexpr int kMaxSize = 512;

  // Over a file that the caller keeps alive. Fails with Unsupported when it is no usable font.
  static Result<std::unique_ptr<Typeface>> FromMemory(Bytes file);
  // The same, taking the file over.
  static Result<std::unique_ptr<Typeface>> FromOwnedMemory(ByteVector file);

  Typeface(const Typeface&) = delete;
  Typeface& operator=(const Typeface&) = delete;
  ~Typeface();

  // The font whose em is `size` pixels (limited to 1..kMaxSize), made on first use.
  Font& AtSize(int size);
  // Frees every font and glyph handed out so far.
  void PurgeGlyphs() { fonts_.clear(); }

  bool HasGlyph(char32_t character) const;

  // The uncached sources of a Font, and of transformed text.
  FontMetrics LoadMetrics(int size) const;
  Glyph LoadGlyph(char32_t character, int size);
  void AppendOutline(char32_t character, int size, IntPoint pen, Outline& outline);

 private:
  explicit Typeface(FT_FaceRec_* face) : face_(face) {}

  bool ActivateSize(int size);
  bool LoadIntoSlot(char32_t character, int size, int32_t flags);

  // FreeType's state for one size of the face; the face frees them all.
  struct SizeEntry {
    int pixels;
    FT_SizeRec_* handle;
  };

  FT_FaceRec_* face_;
  int face_size_ = 0;
  std::vector<SizeEntry> sizes_;
  ByteVector owned_file_;
  std::vector<std::unique_ptr<Font>> fonts_;
};

}  // namespace gfx
