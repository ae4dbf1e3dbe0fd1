#include "post/screen/images.h"

#include <algorithm>

#include "platform/graphics/image_decoder.h"

namespace post {
namespace {

// A logo of up to 40% of the screen has its middle at 38.2% of the height.
constexpr int LogoShare(int side) { return side * 4 / 10; }
constexpr int LogoTop(int screen_height, int height) {
  return screen_height * 382 / 1000 - height / 2;
}

// Far enough outside any screen, and near enough for sums not to overflow.
int Bounded(int64_t offset) {
  constexpr int64_t kLimit = 1 << 20;
  return static_cast<int>(std::clamp(offset, -kLimit, kLimit));
}

gfx::IntPoint TopLeft(const gfx::Bitmap& image, ImagePosition position) {
  const gfx::IntRect screen = ScreenBounds();
  const int left = Bounded(position.x);
  const int top = Bounded(position.y);
  const int spare_width = screen.width() - image.width();
  const int spare_height = screen.height() - image.height();
  switch (position.placement) {
    case Placement::CentreTop: return {spare_width / 2, top};
    case Placement::RightTop: return {spare_width - left, top};
    case Placement::CentreRight: return {spare_width - left, spare_height / 2};
    case Placement::RightBottom: return {spare_width - left, spare_height - top};
    case Placement::CentreBottom: return {spare_width / 2, spare_height - top};
    case Placement::LeftBottom: return {left, spare_height - top};
    case Placement::CentreLeft: return {left, spare_height / 2};
    case Placement::Centre: {
      const bool small = image.width() <= LogoShare(screen.width()) &&
                         image.height() <= LogoShare(screen.height());
      return {spare_width / 2, small ? LogoTop(screen.height(), image.height()) : spare_height / 2};
    }
    default: return {left, top};
  }
}

Result<gfx::Bitmap> DecodeLogo(Bytes file) {
  const auto starts_with = [file](uint8_t first, uint8_t second) {
    return file.size() >= 2 && file[0] == first && file[1] == second;
  };
  if (starts_with('B', 'M')) return gfx::DecodeBmp(file);
  if (starts_with(0xFF, 0xD8)) return gfx::DecodeJpeg(file);
  return Status::Unsupported;
}

// The largest copy that fits the logo's share of the screen.
Result<gfx::Bitmap> ScaleToLogoShare(const gfx::Bitmap& image) {
  const int64_t screen_width = ScreenBounds().width();
  const int64_t screen_height = ScreenBounds().height();
  int64_t width = LogoShare(screen_width);
  int64_t height = LogoShare(screen_height);
  if (height * image.width() < width * image.height()) {
    width = image.width() * screen_height * 4 / 10 / image.height();
  } else {
    height = image.height() * screen_width * 4 / 10 / image.width();
  }
  gfx::Bitmap scaled = TRY(gfx::Bitmap::Create(static_cast<int>(width), static_cast<int>(height)));
  ScaleImageBilinear(image, scaled);
  return scaled;
}

bool FitsScreen(const gfx::Bitmap& image) { return ScreenBounds().Contains(image.bounds()); }

constexpr int kOne = 256;  // In 8.8 fixed point.

gfx::Pixel Interpolate(const gfx::Pixel (&corners)[4], int fraction_x, int fraction_y) {
  gfx::Pixel pixel = 0;
  for (const int shift : {0, 8, 16}) {
    const auto channel = [&](int corner) {
      return static_cast<int>(corners[corner] >> shift & 0xFF);
    };
    const int top = channel(0) * kOne + fraction_x * (channel(1) - channel(0));
    const int bottom = channel(2) * kOne + fraction_x * (channel(3) - channel(2));
    pixel |= static_cast<gfx::Pixel>((top * kOne + (bottom - top) * fraction_y) >> 16) << shift;
  }
  return pixel;
}

}  // namespace

gfx::IntRect ScreenBounds() {
  const Resolution size = GetScreenResolution();
  return gfx::IntRect::FromSize(static_cast<int>(size.width), static_cast<int>(size.height));
}

Resolution SizeOf(const gfx::Bitmap& image) {
  return {static_cast<uint32_t>(image.width()), static_cast<uint32_t>(image.height())};
}

gfx::IntRect PlaceImage(const gfx::Bitmap& image, ImagePosition position) {
  const auto [left, top] = TopLeft(image, position);
  const gfx::IntRect area = image.bounds().Offset(left, top).Intersection(ScreenBounds());
  if (area.empty()) return area;
  // The protocol has one buffer argument for both directions; here it is only read.
  auto* pixels = reinterpret_cast<efi::BltPixel*>(const_cast<gfx::Pixel*>(image.Row(0)));
  efi::GraphicsOutputProtocol* graphics = EngineGraphicsOutput();
  // What did not reach the screen is not shown.
  if (Failed(graphics->Blt(graphics, pixels, efi::BltOperation::BufferToVideo, area.left - left,
                           area.top - top, area.left, area.top, area.width(), area.height(),
                           image.row_bytes()))) {
    return {};
  }
  return area;
}

Result<DrawnLogo> DrawLogoImage(Bytes file, ImagePosition position, LogoFit fit) {
  if (!LocateGraphicsOutput()) return Status::Unsupported;
  const gfx::Bitmap image = TRY(DecodeLogo(file));
  DrawnLogo drawn{SizeOf(image), {}};
  if (image.empty()) return drawn;
  if (fit == LogoFit::ChangeMode && !FitsScreen(image)) SetNearestGraphicsMode(drawn.size);
  RecordScreenResolution();

  if (fit == LogoFit::Scale) {
    if (const Result<gfx::Bitmap> scaled = ScaleToLogoShare(image)) {
      if (position.placement == Placement::CentreTop) {
        position.y = LogoTop(ScreenBounds().height(), scaled->height());
      }
      drawn.area = PlaceImage(*scaled, position);
      return drawn;
    }
  }
  if (FitsScreen(image)) drawn.area = PlaceImage(image, position);
  return drawn;
}

void ScaleImageBilinear(const gfx::Bitmap& source, gfx::Bitmap& destination) {
  if (source.empty() || destination.empty()) return;
  const int step_x = source.width() * kOne / destination.width();
  const int step_y = source.height() * kOne / destination.height();
  for (int row = 0; row < destination.height(); ++row) {
    const int y = row * step_y;
    const gfx::Pixel* upper = source.Row(y / kOne);
    const gfx::Pixel* lower = source.Row(std::min(y / kOne + 1, source.height() - 1));
    for (int column = 0; column < destination.width(); ++column) {
      const int x = column * step_x;
      const int left = x / kOne;
      const int right = std::min(left + 1, source.width() - 1);
      destination.Row(row)[column] =
          Interpolate({upper[left], upper[right], lower[left], lower[right]}, x % kOne, y % kOne);
    }
  }
}

}  // namespace post
