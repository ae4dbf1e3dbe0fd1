/*
 * Turns paths and glyphs into FreeType outlines and rasterises them. Filled copies a path's points
 * directly, while Stroked has Trace lead a FreeType stroker along each contour and exports the
 * result. Fill and ToMask both run Scan, which clips the outline and passes covered runs to a
 * brush or a mask. FreeType works on the outline's own vectors through View, so a view holds only
 * until they change.
 */
#include "platform/graphics/raster/outline.h"

#include <algorithm>
#include <memory>

#include "platform/graphics/raster/brush.h"

namespace gfx {
namespace {

constexpr FT_Fixed kMiterLimit = 4 << 16;
// Without antialiasing a pixel is either painted fully or left alone, and this is the least
// coverage that paints it.
constexpr uint8_t kHalfCovered = 128;
// The rasteriser reports columns in 16 bits.
constexpr IntRect kRasterRange{-INT16_MAX, -INT16_MAX, INT16_MAX, INT16_MAX};

FT_Vector ToVector(Point point) {
  // 1.5 pixels become 96 units. Round saturates at 2^24 units, which is 262144 pixels.
  return {Round(point.x * kSubpixels), Round(point.y * kSubpixels)};
}

Point FromVector(const FT_Vector& vector) {
  return {static_cast<float>(vector.x) / kSubpixels, static_cast<float>(vector.y) / kSubpixels};
}

// Leads the stroker along one contour. False when it gives up.
bool Trace(FT_Stroker stroker, std::span<const Path::Step> contour, const Matrix& matrix) {
  // The contour must not be empty. Its Close step carries no real point, so it is cut off and
  // remembered only as a flag.
  const bool closed = contour.back().verb == Path::Verb::Close;
  if (closed) contour = contour.first(contour.size() - 1);
  const auto at = [&](size_t index) { return ToVector(matrix.Map(contour[index].point)); };

  FT_Vector start = at(0);
  // Points are compared after mapping and rounding, so a contour that shrinks below 1/64 pixel is
  // skipped as well. A curve that returns to its start still counts, because its control points
  // differ.
  if (std::all_of(contour.begin(), contour.end(), [&](const Path::Step& step) {
        const FT_Vector point = ToVector(matrix.Map(step.point));
        return point.x == start.x && point.y == start.y;
      })) {
    return true;  // No length, so no direction to stroke across.
  }

  // The last argument says that the contour is open: an open one gets ends, a closed one a join
  // where it meets itself.
  FT_Error error = FT_Stroker_BeginSubPath(stroker, &start, !closed);
  for (size_t i = 1; i < contour.size() && !error; ++i) {
    if (contour[i].verb == Path::Verb::Control) {
      // CubicTo appends two Control steps and their Line step together, so the first Control
      // guarantees two more steps. The index skips those two, and the loop moves on to the next.
      FT_Vector curve[] = {at(i), at(i + 1), at(i + 2)};
      error = FT_Stroker_CubicTo(stroker, &curve[0], &curve[1], &curve[2]);
      i += 2;
    } else {
      FT_Vector end = at(i);
      error = FT_Stroker_LineTo(stroker, &end);
    }
  }
  return !error && !FT_Stroker_EndSubPath(stroker);
}

}  // namespace

Outline Outline::Filled(const Path& path, const Matrix& matrix) {
  Outline outline;
  for (const auto& [verb, point] : path.steps()) {
    // A fill closes contours by itself, and the step after a Close is a Move, which ends the
    // contour here. The first Move finds no points yet and ends nothing.
    if (verb == Path::Verb::Close) continue;
    if (verb == Path::Verb::Move) outline.EndContour();
    outline.points_.push_back(ToVector(matrix.Map(point)));
    outline.tags_.push_back(verb == Path::Verb::Control ? FT_CURVE_TAG_CUBIC : FT_CURVE_TAG_ON);
  }
  outline.EndContour();
  return outline;
}

// The two cases differ in when the matrix applies: a hairline is mapped first and then stroked, so
// its width of one pixel escapes the transform.
Outline Outline::Stroked(const Path& path, float width, const Matrix& matrix) {
  // A hairline runs through the centres of the pixels that its points name.
  if (width <= 0) return StrokedContours(path, 1, Matrix::Translation(0.5f, 0.5f) * matrix);
  // A wider stroke is outlined in the path's own units and mapped afterwards, so its width follows
  // the transform: 2 under a scaling by 3 covers 6 pixels.
  Outline outline = StrokedContours(path, width, Matrix{});
  outline.Transform(matrix);
  return outline;
}

Outline Outline::StrokedContours(const Path& path, float width, const Matrix& matrix) {
  FT_Stroker stroker = nullptr;
  if (FT_Stroker_New(FreeTypeLibrary(), &stroker)) return {};
  const std::unique_ptr<FT_StrokerRec_, decltype(&FT_Stroker_Done)> owner{stroker, FT_Stroker_Done};
  // The stroker takes half the width, in 1/64 pixel: a width of 1 gives 32.
  FT_Stroker_Set(stroker, Round(width * kSubpixels / 2), FT_STROKER_LINECAP_BUTT,
                 FT_STROKER_LINEJOIN_MITER_FIXED, kMiterLimit);

  for (auto rest = path.steps(); !rest.empty();) {
    // The search starts one step in, past the contour's own Move, so each round takes one whole
    // contour and `rest` shrinks to what follows it.
    const auto next = std::find_if(rest.begin() + 1, rest.end(), [](const Path::Step& step) {
      return step.verb == Path::Verb::Move;
    });
    if (!Trace(stroker, {rest.begin(), next}, matrix)) return {};
    rest = {next, rest.end()};
  }

  FT_UInt point_count = 0;
  FT_UInt contour_count = 0;
  if (FT_Stroker_GetCounts(stroker, &point_count, &contour_count) || point_count == 0 ||
      point_count > FT_OUTLINE_POINTS_MAX) {
    return {};
  }
  Outline outline;
  outline.points_.resize(point_count);
  outline.tags_.resize(point_count);
  outline.contour_ends_.resize(contour_count);
  FT_Outline room = outline.View();
  // FT_Stroker_Export appends after the points and contours already counted, so the counts go back
  // to zero for it to fill the resized vectors from the start.
  room.n_points = room.n_contours = 0;
  FT_Stroker_Export(stroker, &room);
  return outline;
}

void Outline::AppendGlyph(const FT_Outline& glyph, IntPoint pen) {
  const FT_Vector origin = ToVector(ToPoint(pen.x, pen.y));
  for (int i = 0; i < glyph.n_contours; ++i) {
    // The glyph numbers its points from 0, so its contour ends shift by the points already here.
    // This must come before the loop below, which changes that number.
    contour_ends_.push_back(static_cast<Index>(points_.size() + glyph.contours[i]));
  }
  for (int i = 0; i < glyph.n_points; ++i) {
    // In FreeType's glyphs y grows upward, in bitmaps downward, hence the subtraction.
    points_.push_back({origin.x + glyph.points[i].x, origin.y - glyph.points[i].y});
    tags_.push_back(glyph.tags[i]);
  }
}

void Outline::Transform(const Matrix& matrix) {
  for (FT_Vector& point : points_) point = ToVector(matrix.Map(FromVector(point)));
}

IntRect Outline::Bounds() const {
  const FT_Outline view = View();
  FT_BBox box;
  // The control box also spans the control points of curves, so it may be larger than the shape
  // but does not cut it.
  FT_Outline_Get_CBox(&view, &box);
  const Point low = FromVector({box.xMin, box.yMin});
  const Point high = FromVector({box.xMax, box.yMax});
  return RoundOut({low.x, low.y, high.x, high.y});
}

template <typename Visitor>
void Outline::Scan(const IntRect& clip, bool antialias, Visitor visit) const {
  const IntRect area = Bounds().Intersection(clip).Intersection(kRasterRange);
  if (area.empty()) return;

  auto visit_span = [&](int y, const FT_Span& span) {
    const IntRect run = IntRect::FromXywh(span.x, y, span.len, 1);
    if (antialias) {
      visit(run, span.coverage);
    } else if (span.coverage >= kHalfCovered) {
      visit(run, kOpaque);
    }
  };
  FT_Raster_Params params{};
  // Direct mode delivers spans to `gray_spans` without writing to a bitmap, and the clip flag
  // keeps them inside `clip_box`.
  params.flags = FT_RASTER_FLAG_AA | FT_RASTER_FLAG_DIRECT | FT_RASTER_FLAG_CLIP;
  params.clip_box = {area.left, area.top, area.right, area.bottom};
  // The callback is a plain function pointer and cannot capture, so `visit_span` travels through
  // `user`. It must live until FT_Outline_Render returns.
  params.user = &visit_span;
  params.gray_spans = [](int y, int count, const FT_Span* spans, void* user) {
    for (int i = 0; i < count; ++i) (*static_cast<decltype(visit_span)*>(user))(y, spans[i]);
  };
  FT_Outline view = View();
  FT_Outline_Render(FreeTypeLibrary(), &view, &params);
}

void Outline::Fill(Brush& brush, const IntRect& clip, bool antialias) const {
  Scan(clip, antialias, [&](const IntRect& run, uint8_t value) { brush.FillRect(run, value); });
}

Mask Outline::ToMask(const IntRect& clip, bool antialias) const {
  // The mask covers at least the area that Scan visits, so each run lies inside it; pixels without
  // a run keep their initial zero.
  Mask mask{Bounds().Intersection(clip)};
  Scan(clip, antialias, [&](const IntRect& run, uint8_t value) {
    std::fill_n(mask.At(run.left, run.top), run.width(), value);
  });
  return mask;
}

void Outline::EndContour() {
  // FreeType marks a contour by the index of its last point, so contours of 4 and 3 points end at
  // 3 and 6.
  if (!points_.empty()) contour_ends_.push_back(static_cast<Index>(points_.size() - 1));
}

FT_Outline Outline::View() const {
  // A count beyond FreeType's limit would not survive the narrowing below; the empty view has no
  // bounds, so Scan draws nothing.
  if (points_.size() > FT_OUTLINE_POINTS_MAX) return {};
  return {.n_contours = static_cast<Index>(contour_ends_.size()),
          .n_points = static_cast<Index>(points_.size()),
          .points = const_cast<FT_Vector*>(points_.data()),
          .tags = const_cast<Tag*>(tags_.data()),
          .contours = const_cast<Index*>(contour_ends_.data()),
          .flags = FT_OUTLINE_NONE};
}

}  // namespace gfx
