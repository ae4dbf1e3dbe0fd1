/*
 * Checks drawing by its pixels: a Canvas draws on a small bitmap, and the result is compared with
 * a formula, a picture worked out by hand or a second drawing that must match. InkBounds and
 * InkArea reduce a drawing to the box and the amount of its coverage. Bitmaps hold premultiplied
 * pixels while paints and fills take plain colours, so the two differ wherever alpha is below 255.
 */
#include "platform/graphics/canvas.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>

#include "platform/graphics/typeface.h"
#include "resources/built_in_font.h"
#include "tests/support/gtest.h"

namespace gfx {
namespace {

constexpr Color kRed = 0xFFFF0000;
constexpr Color kGreen = 0xFF00FF00;
constexpr Color kBlue = 0xFF0000FF;

Bitmap Filled(int width, int height, Color color = kTransparent) {
  Bitmap bitmap = *Bitmap::Create(width, height);
  bitmap.Erase(color);
  return bitmap;
}

Bitmap Noise(int width, int height) {
  Bitmap bitmap = Filled(width, height);
  // The fixed seed gives the same picture on each run.
  std::mt19937 random{1};
  for (Pixel& pixel : bitmap.pixels()) pixel = Premultiply(random());
  return bitmap;
}

IntRect InkBounds(const Bitmap& bitmap) {
  // Stays empty for a bitmap without ink, which is what the cases that draw nothing expect.
  IntRect bounds;
  for (int y = 0; y < bitmap.height(); ++y) {
    for (int x = 0; x < bitmap.width(); ++x) {
      if (bitmap.At(x, y) != 0) bounds = bounds.Union(IntRect::FromXywh(x, y, 1, 1));
    }
  }
  return bounds;
}

// In pixels.
double InkArea(const Bitmap& bitmap) {
  double area = 0;
  for (const Pixel pixel : bitmap.pixels()) area += AlphaOf(pixel) / 255.0;
  return area;
}

Typeface* BuiltInTypeface() {
  static auto typeface = Typeface::FromMemory(BuiltInFontFile());
  return typeface->get();
}

TEST(Geometry, SineAndCosineAgreeWithTheCLibraryAndAreExactOnTheAxes) {
  for (float degrees = -800; degrees < 800; degrees += 7.3f) {
    EXPECT_NEAR(SinDegrees(degrees), std::sin(degrees * M_PI / 180), 1e-6) << degrees;
    EXPECT_NEAR(CosDegrees(degrees), std::cos(degrees * M_PI / 180), 1e-6) << degrees;
  }
  // The pivot is the rectangle's centre, so it stays put while 40 by 20 turns into 20 by 40: x
  // from 20 - 10 to 20 + 10, y from 10 - 20 to 10 + 20.
  EXPECT_EQ(Matrix::Rotation(90, {20, 10}).MapRect({0, 0, 40, 20}), (Rect{10, -10, 30, 30}));
  EXPECT_EQ(RoundOut({-1.5f, -2, 0.1f, 3}), (IntRect{-2, -2, 1, 3}));
}

TEST(Bitmap, RefusesImpossibleSizes) {
  EXPECT_EQ(Bitmap::Create(-1, 5).error(), Status::InvalidParameter);
  EXPECT_EQ(Bitmap::Create(1 << 16, 1 << 16).error(), Status::InvalidParameter);
  EXPECT_TRUE(Bitmap::Create(0, 5)->empty());
}

TEST(Canvas, BlendsSourceOverWithinOneStepAndKeepsAnOpaqueBackdropOpaque) {
  const Bitmap source = Noise(37, 20);
  for (const uint8_t alpha : {255, 128, 1}) {
    Bitmap target = Filled(37, 20, 0xFF20C0FF);
    Canvas{target}.DrawBitmap(source, 0, 0, {.alpha = alpha});
    for (size_t i = 0; i < target.pixels().size(); ++i) {
      const Pixel from = source.pixels()[i];
      const double fade = alpha / 255.0;
      // Source pixels are premultiplied, so only the fade scales them. An opaque pixel of green
      // 255 at alpha 128 gives 128 + 192 * 0.498, about 223.6.
      const double green = GreenOf(from) * fade + 0xC0 * (1 - AlphaOf(from) / 255.0 * fade);
      ASSERT_NEAR(GreenOf(target.pixels()[i]), green, alpha == 255 ? 1 : 2);
      ASSERT_EQ(AlphaOf(target.pixels()[i]), 255);
    }
  }
}

TEST(Canvas, ShapesCoverTheirAreaInTheirPlace) {
  const Paint fill{.antialias = true};
  const Paint pen{.antialias = true, .style = PaintStyle::Stroke, .stroke_width = 2};
  const Point corner[] = {{10, 10}, {30, 10}, {30, 30}};
  // Areas follow from geometry. The disc's radius of 99 is cut to 20, giving 400 pi; the frame is
  // 22 * 12 outside less 18 * 8 inside, so 120. The mitre's two 20 by 2 strokes share one pixel's
  // area, and the pointed outer corner adds as much again, so 80 remains.
  const struct {
    const char* name;
    std::function<void(Canvas&)> draw;
    IntRect bounds;
    double area;
  } cases[] = {
      {"rectangle", [&](Canvas& c) { c.DrawRect({2, 3, 12, 8}, fill); }, {2, 3, 12, 8}, 50},
      {"half pixels", [&](Canvas& c) { c.DrawRect({2.5, 3, 12.5, 8}, fill); }, {2, 3, 13, 8}, 50},
      {"disc", [&](Canvas& c) { c.DrawRoundRect({0, 0, 40, 40}, 99, fill); }, {0, 0, 40, 40}, 1256},
      {"frame", [&](Canvas& c) { c.DrawRect({5, 5, 25, 15}, pen); }, {4, 4, 26, 16}, 120},
      {"hairline", [&](Canvas& c) { c.DrawLine({0, 39}, {40, 39}, {}); }, {0, 39, 40, 40}, 40},
      {"upward hairline", [&](Canvas& c) { c.DrawLine({7, 20}, {7, 4}, {}); }, {7, 4, 8, 20}, 16},
      {"wide line", [&](Canvas& c) { c.DrawLine({4, 9}, {24, 9}, pen); }, {4, 8, 24, 10}, 40},
      {"mitre", [&](Canvas& c) { c.DrawPolyline(corner, pen); }, {10, 9, 31, 30}, 80},
      {"no length", [&](Canvas& c) { c.DrawPolyline({corner, 1}, pen); }, {}, 0},
      {"far outside", [&](Canvas& c) { c.DrawRoundRect({1e9, 0, 2e9, 9}, 3, fill); }, {}, 0},
      {"rotated line",
       [&](Canvas& c) {
         // Takes (20, 2) to (38, 20) and (20, 12) to (28, 20), so the upright line lies flat, one
         // pixel to either side of y = 20.
         c.Rotate(90, {20, 20});
         c.DrawLine({20, 2}, {20, 12}, pen);
       },
       {28, 19, 38, 21},
       20},
      {"path clip",
       [&](Canvas& c) {
         c.ClipPath(Path::Polyline(corner));
         // Clips intersect: between y = 10 and y = 20 the triangle narrows from 20 to 10, an
         // average of 15 over 10 rows.
         c.ClipPath(Path::Rectangle({0, 0, 40, 20}));
         c.DrawBitmapRect(Filled(3, 3, kRed), {0, 0, 40, 40});
       },
       {10, 10, 30, 20},
       150},
      {"restored clip",
       [&](Canvas& c) {
         c.Translate(1, 2);
         c.ClipRect({0, 0, 4, 4});
         {
           // Needs a name: the end of the scope undoes the rotation and the smaller clip, and an
           // unnamed object would do so at once.
           const auto saved = c.Save();
           c.Rotate(30, {});
           c.ClipRect({0, 0, 2, 2});
         }
         c.DrawColor(kRed);
       },
       {1, 2, 5, 6},
       16},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.name);
    Bitmap bitmap = Filled(40, 40);
    Canvas canvas{bitmap};
    test.draw(canvas);
    EXPECT_EQ(InkBounds(bitmap), test.bounds);
    EXPECT_EQ(canvas.drawn_bounds(), test.bounds);
    EXPECT_NEAR(InkArea(bitmap), test.area, test.area / 100);
  }
}

TEST(Canvas, AnOuterGlowFadesOutwardAndLeavesTheShapeClear) {
  const Rect rect{10, 10, 50, 40};
  const Paint paint{.antialias = true, .blur = {4, BlurStyle::Outer}};
  Bitmap bitmap = Filled(60, 50);
  Canvas{bitmap}.DrawRoundRect(rect, 6, paint);
  EXPECT_EQ(InkBounds(bitmap), (IntRect{6, 6, 54, 44}));
  EXPECT_EQ(bitmap.At(10, 25), 0u);
  // The first step compares with x = 5, outside the blur's reach of 4, so even the faintest column
  // must hold some ink.
  for (int x = 6; x < 10; ++x) EXPECT_GT(bitmap.At(x, 25), bitmap.At(x - 1, 25));

  Bitmap whole = Filled(60, 50);
  Canvas{whole}.DrawPath(Path::RoundRectangle(rect, 6), paint);
  EXPECT_TRUE(std::ranges::equal(bitmap.pixels(), whole.pixels()));
}

TEST(Canvas, ARadialGradientFadesFromItsCentre) {
  Bitmap bitmap = Filled(120, 1);
  Canvas{bitmap}.DrawLine({0, 0}, {120, 0}, {.gradient = {{{60, 0}, 50, kRed, kTransparent}}});
  for (int x = 0; x < 120; ++x) {
    // Distance is taken from the pixel's centre. At x = 85 it is about 25.5, a little over half
    // the radius of 50, so red is about 125.
    const double distance = std::hypot(x + 0.5 - 60, 0.5);
    EXPECT_NEAR(RedOf(bitmap.At(x, 0)), 255 * std::max(0.0, 1 - distance / 50), 3) << x;
  }
}

TEST(Canvas, BitmapsAreStretchedShrunkAndTurned) {
  Bitmap source = Filled(3, 2, kRed);
  source.Erase(kGreen, {1, 0, 2, 2});
  source.Erase(kBlue, {2, 0, 3, 1});

  Bitmap stretched = Filled(20, 20);
  Canvas{stretched}.DrawBitmapRect(source, {0, 0, 2, 2}, stretched.bounds());
  EXPECT_EQ(stretched.At(0, 0), kRed);
  EXPECT_EQ(stretched.At(19, 0), kGreen) << "the blue beside the source must not bleed in";
  // The pixel's centre, 10.5, falls at 1.05 in the source, 0.55 of the way from the red column's
  // centre to the green one's: 0.45 * 255 is about 115.
  EXPECT_NEAR(RedOf(stretched.At(10, 10)), 115, 2);

  Bitmap turned = Filled(2, 3);
  Canvas canvas{turned};
  canvas.Rotate(90, {1, 1});
  canvas.DrawBitmap(source, 0, 0);
  const Pixel expected[] = {kRed, kRed, kGreen, kGreen, kRed, kBlue};
  EXPECT_TRUE(std::ranges::equal(turned.pixels(), expected));

  Bitmap thin_line = Filled(16, 16, kBlack);
  thin_line.Erase(kWhite, {0, 0, 1, 16});
  Bitmap shrunk = Filled(4, 4);
  Canvas{shrunk}.DrawBitmapRect(thin_line, shrunk.bounds());
  // Each pixel averages four columns, one white and three black: 255 / 4 is cut to 63, or 0x3F.
  // Sampling only near the pixel's centre could miss the line.
  EXPECT_EQ(shrunk.At(0, 2), 0xFF3F3F3F);
  EXPECT_EQ(shrunk.At(1, 2), kBlack);
}

TEST(Canvas, AColourMatrixWorksOnColoursAndNotOnPremultipliedPixels) {
  // Red 0xFF moves to green, blue becomes the added 100, or 0x64, and alpha 0x80 is kept; only
  // then is the result premultiplied.
  const ColorMatrix red_to_green_plus_blue = {0, 0, 0, 0, 0,   1, 0, 0, 0, 0,
                                              0, 0, 0, 0, 100, 0, 0, 0, 1, 0};
  Bitmap bitmap = Filled(1, 1);
  Canvas{bitmap}.DrawBitmap(Filled(1, 1, 0x80FF0000), 0, 0,
                            {.color_matrix = &red_to_green_plus_blue});
  EXPECT_EQ(bitmap.At(0, 0), Premultiply(0x8000FF64));
}

TEST(Canvas, TextStandsOnItsBaselineAndFollowsAlignmentAndTransform) {
  const auto ink = [](TextAlign align, const Matrix& matrix) {
    Bitmap bitmap = Filled(200, 200);
    Canvas canvas{bitmap};
    canvas.Concat(matrix);
    canvas.DrawText(u"HH", 50, 50,
                    {.typeface = BuiltInTypeface(), .text_size = 20, .text_align = align});
    return InkBounds(bitmap);
  };
  const IntRect plain = ink(TextAlign::Left, {});
  const int width = BuiltInTypeface()->AtSize(20).Measure(u"HH");
  // H does not reach below the baseline, and bottom is exclusive, so the last inked row is 49.
  EXPECT_EQ(plain.bottom, 50);
  EXPECT_NEAR(plain.height(), 14, 1);
  EXPECT_NEAR(plain.left, 51, 1);
  EXPECT_NEAR(plain.right, 50 + width - 1, 1);
  EXPECT_EQ(ink(TextAlign::Right, {}), plain.Offset(-width, 0));
  EXPECT_NEAR(ink(TextAlign::Left, Matrix::Scaling(2, 2)).width(), 2 * plain.width(), 3);
  const IntRect turned = ink(TextAlign::Left, Matrix::Rotation(90, {50, 50}));
  // The pivot is the text's origin, so what stood above the baseline now lies to the right of x =
  // 50.
  EXPECT_EQ(turned.left, 50);
  EXPECT_NEAR(turned.height(), plain.width(), 2);
}

// The compositor repaints dirty rectangles only, and counts on this.
TEST(Canvas, DrawingInPiecesEqualsDrawingAtOnce) {
  const Bitmap noise = Noise(31, 23);
  const auto draw_scene = [&](Canvas& canvas) {
    const Point zigzag[] = {{3, 70}, {30, 12}, {55, 66}, {88, 20}};
    for (const float degrees : {0.0f, 33.0f}) {
      canvas.Rotate(degrees, {45, 40});
      canvas.ClipRect({4, 2, 86, 77});
      canvas.DrawBitmapRect(noise, {-5, 3, 300, 70}, {.alpha = 200});
      canvas.DrawBitmapRect(noise, {50, 50, 60, 58});
      canvas.DrawBitmap(noise, 20, 30);
      canvas.DrawRoundRect({15, 15, 70, 60}, 8, {.antialias = true, .blur = {5, BlurStyle::Outer}});
      canvas.DrawPolyline(zigzag, {.color = kGreen, .antialias = true, .stroke_width = 3});
      canvas.DrawLine({0, 40}, {90, 40}, {.stroke_width = 5, .gradient = {{{45, 40}, 45, kRed}}});
      canvas.DrawText(u"Glow", 20, 40,
                      {.blur = {2}, .typeface = BuiltInTypeface(), .text_size = 22});
    }
  };
  Bitmap at_once = Filled(90, 80, kWhite);
  Canvas whole{at_once};
  draw_scene(whole);

  Bitmap in_pieces = Filled(90, 80, kWhite);
  for (int y = 0; y < 80; y += 17) {
    for (int x = 0; x < 90; x += 13) {
      Canvas piece{in_pieces};
      // Set before the scene and in device pixels, so the scene's rotation does not turn it. The
      // pieces must not overlap, as a pixel drawn twice would blend its translucent parts twice.
      // The last ones reach past the bitmap: 7 * 13 is 91.
      piece.ClipDeviceRect(IntRect::FromXywh(x, y, 13, 17));
      draw_scene(piece);
    }
  }
  EXPECT_TRUE(std::ranges::equal(at_once.pixels(), in_pieces.pixels()));
}

}  // namespace
}  // namespace gfx
