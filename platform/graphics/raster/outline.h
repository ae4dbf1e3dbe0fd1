#pragma once

#include <vector>

#include "platform/graphics/mask.h"
#include "platform/graphics/path.h"
#include "platform/graphics/raster/freetype.h"

namespace gfx {

class Brush;

// An area in the form that FreeType's rasteriser takes.
class Outline {
 public:
  // The inside of a path.
  static Outline Filled(const Path& path, const Matrix& matrix);
  // What a pen `width` wide covers along a path; 0 is a hairline.
  static Outline Stroked(const Path& path, float width, const Matrix& matrix);

  // Adds a glyph, whose y grows upward, standing at `pen`.
  void AppendGlyph(const FT_Outline& glyph, IntPoint pen);
  void Transform(const Matrix& matrix);

  IntRect Bounds() const;

  // Both render only what lies inside `clip`.
  void Fill(Brush& brush, const IntRect& clip, bool antialias) const;
  Mask ToMask(const IntRect& clip, bool antialias) const;

 private:
  // Their types differ between releases of FreeType.
  using Tag = std::remove_pointer_t<decltype(FT_Outline::tags)>;
  using Index = std::remove_pointer_t<decltype(FT_Outline::contours)>;

  static Outline StrokedContours(const Path& path, float width, const Matrix& matrix);

  void EndContour();
  FT_Outline View() const;
  // Calls `visit(run, coverage)` for each run of equally covered pixels in a row.
  template <typename Visitor>
  void Scan(const IntRect& clip, bool antialias, Visitor visit) const;

  std::vector<FT_Vector> points_;
  std::vector<Tag> tags_;
  std::vector<Index> contour_ends_;
};

}  // namespace gfx
