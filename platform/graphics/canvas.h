#pragma once

#include <memory>
#include <span>
#include <vector>

#include "platform/base.h"
#include "platform/graphics/bitmap.h"
#include "platform/graphics/mask.h"
#include "platform/graphics/paint.h"
#include "platform/graphics/path.h"

namespace gfx {

class Brush;
class Outline;

// Draws into a bitmap through a transform and a clip. The clip only selects pixels, it never
// changes their values: a picture drawn in pieces equals the picture drawn at once.
//
// Making a canvas, saving it, clipping to an upright rectangle and drawing bitmaps allocate
// nothing.
class Canvas {
  struct State {
    Matrix matrix;
    // Spares the common case all floating-point work: set while the matrix only moves by `origin`.
    bool whole_pixel_translation = true;
    IntPoint origin;
    Clip clip;
  };

 public:
  // Puts the transform and the clip back when it goes out of scope.
  class [[nodiscard]] SavedState {
   public:
    explicit SavedState(Canvas& canvas)
        : canvas_(canvas), state_(canvas.state_), mask_count_(canvas.clip_masks_.size()) {}
    SavedState(const SavedState&) = delete;
    SavedState& operator=(const SavedState&) = delete;
    ~SavedState();

   private:
    Canvas& canvas_;
    State state_;
    size_t mask_count_;
  };

  // The bitmap must outlive the canvas and keep its size.
  explicit Canvas(Bitmap& target) : target_(target) { state_.clip.bounds = target.bounds(); }

  Bitmap& bitmap() { return target_; }
  const Matrix& matrix() const { return state_.matrix; }
  // In the bitmap's pixels.
  const IntRect& clip_bounds() const { return state_.clip.bounds; }

  // Around every pixel that this canvas may have changed; empty while it has drawn nothing.
  const IntRect& drawn_bounds() const { return drawn_; }

  //   const auto saved = canvas.Save();
  SavedState Save() { return SavedState{*this}; }

  // Each transform applies to what is drawn next, before the transforms already set.
  void Translate(float dx, float dy) { Concat(Matrix::Translation(dx, dy)); }
  void Scale(float sx, float sy) { Concat(Matrix::Scaling(sx, sy)); }
  void Rotate(float degrees, Point pivot) { Concat(Matrix::Rotation(degrees, pivot)); }
  void Concat(const Matrix& matrix);

  // Each narrows the clip. Shapes are under the current transform.
  void ClipRect(const IntRect& rect);
  void ClipPath(const Path& path);
  // To a rectangle of the bitmap's own pixels, whatever the transform.
  void ClipDeviceRect(const IntRect& rect) {
    state_.clip.bounds = clip_bounds().Intersection(rect);
  }

  // Blends the colour over everything inside the clip.
  void DrawColor(Color color);

  void DrawRect(const Rect& rect, const Paint& paint);
  void DrawRoundRect(const Rect& rect, float radius, const Paint& paint);
  void DrawPath(const Path& path, const Paint& paint);
  // Lines are stroked whatever the paint's style. A hairline at a whole coordinate lights the row
  // below it or the column to its right.
  void DrawLine(Point from, Point to, const Paint& paint);
  void DrawPolyline(std::span<const Point> points, const Paint& paint);

  void DrawBitmap(const Bitmap& bitmap, int x, int y, const BitmapPaint& paint = {});
  // Stretches the part `source` (or all) of the bitmap over `destination`, filtering smoothly.
  void DrawBitmapRect(const Bitmap& bitmap, const IntRect& source, const IntRect& destination,
                      const BitmapPaint& paint = {});
  void DrawBitmapRect(const Bitmap& bitmap, const IntRect& destination,
                      const BitmapPaint& paint = {}) {
    DrawBitmapRect(bitmap, bitmap.bounds(), destination, paint);
  }

  // One line of text, always antialiased, aligned on x and standing on the baseline y.
  void DrawText(StringView text, int x, int y, const Paint& paint);

 private:
  Brush BrushFor(const Paint& paint);
  void DrawOutline(const Outline& outline, const Paint& paint);
  void DrawAround(const IntRect& hollow, const Outline& outline, const Paint& paint);
  void DrawTransformedText(StringView text, int x, int y, const Paint& paint);

  Bitmap& target_;
  IntRect drawn_;
  State state_;
  std::vector<std::unique_ptr<Mask>> clip_masks_;
};

}  // namespace gfx
