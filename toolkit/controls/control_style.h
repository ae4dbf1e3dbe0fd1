// The colours, pictures and measures that the attributes common to all controls set.
#pragma once

#include <array>
#include <optional>

#include "platform/graphics/color.h"
#include "platform/protocols/image_resource.h"
#include "toolkit/controls/attributes.h"

namespace gfx {
class Bitmap;
}

namespace toolkit {

class CTextView;
class CView;

// The five appearances of a control.
enum class Look : uint8_t { Normal, Focused, Disabled, Hovered, HoveredFocused };

template <typename T>
struct ByLook {
  T normal{};
  T focused{};
  T disabled{};
  T hovered{};
  T hovered_focused{};

  constexpr const T& operator[](Look look) const {
    return *std::array{&normal, &focused, &disabled, &hovered,
                       &hovered_focused}[std::to_underlying(look)];
  }
};

// A firmware file or, failing that, an image of an image set.
struct ImageSource {
  std::optional<Guid> file{};
  Guid set = kGuiImageSetGuid;
  uint16_t id = 0;

  bool IsSet() const { return file || id != 0; }
  // With id 0 the GUID names a file, otherwise a set.
  void Assign(const Guid& guid, uint16_t image_id);
  // The picture, which must be set, from the image cache. Null when it cannot be loaded.
  const gfx::Bitmap* Load() const;
  // Gives the view the picture, which must be set, whether or not it draws one.
  void LoadInto(CView& view) const;
  // Has the view draw the picture. False, and no change, when there is none.
  bool ShowOn(CView& view) const;
};

// The attributes that together name the picture of one look.
struct PictureAttributes {
  ImageSource ByLook<ImageSource>::* look;
  Attr set;
  Attr id;
  Attr file{};

  bool Has(Attr attribute) const {
    return attribute == set || attribute == id || attribute == file;
  }
};

// Stores the attribute when it is one of the table's.
void ApplyToPictures(ByLook<ImageSource>& pictures, std::span<const PictureAttributes> table,
                     const Attribute& attribute);
// Takes the part's pictures that the attribute carries; a value of another type changes nothing.
void KeepPictures(PartPictures& pictures, const Attribute& attribute);

// For containers, in design pixels.
struct LayoutParameters {
  Orientation orientation = Orientation::None;
  int cross_extra = 0;
  int left = 0;
  int top = 0;
  int column_spacing = 0;
  int row_spacing = 0;
  int list_offset = 0;
  int list_spacing = 0;
};

inline constexpr gfx::Color kDefaultTextColor = 0xFF404040;
inline constexpr gfx::Color kDefaultHighlightColor = 0xFF1CECFE;
inline constexpr gfx::Color kDefaultFillColor = 0x33FFFFFF;
inline constexpr gfx::Color kDefaultDisabledFillColor = 0x0CFFFFFF;

// A colour of 0 keeps the one that is shown.
struct ControlStyle {
  ByLook<gfx::Color> text{.normal = kDefaultTextColor};
  ByLook<gfx::Color> background{};
  ByLook<gfx::Color> border{
      .normal = gfx::kWhite, .focused = kDefaultHighlightColor, .hovered = kDefaultHighlightColor};
  ByLook<gfx::Color> fill{kDefaultFillColor, kDefaultFillColor, kDefaultDisabledFillColor,
                          kDefaultFillColor};
  gfx::Color link_marked_text = 0;

  ByLook<ImageSource> image{};
  ByLook<ImageSource> icon{};

  int text_size = 0;
  std::optional<Guid> font_key{};
  LayoutParameters layout{};

  // Stores the attribute when it is one of the above.
  void Apply(const Attribute& attribute);
  // The picture that the attribute names or changes, if it is one of the images.
  ImageSource* ImageOf(Attr id);
  // Hands on the font and the text size, as far as they are set.
  void ApplyFontTo(CTextView& text_view) const;
};

// A text view as controls start with it: 20 design pixels high, in the default colour.
CTextView& CreateControlText(CView& parent);

// A text view draws a text that is "centred" against its bottom edge. This puts such a text in the
// middle of the view's parent, by moving the view, which must fit its height to the text.
void CenterTextIfAsked(CTextView& text_view);

// Each repaints only when the colour differs. The last two also take 0 as "no change".
void ChangeBackground(CView& view, gfx::Color color);
void ChangeBackgroundIfSet(CView& view, gfx::Color color);
void ChangeForegroundIfSet(CView& view, gfx::Color color);

}  // namespace toolkit
