#include "toolkit/controls/pictures/icon_tile.h"

#include "toolkit/core/text/text_view.h"
#include "toolkit/core/view/frame_buffer.h"

namespace toolkit {
namespace {

constexpr int kDefaultTextSize = 9;
constexpr int kInitialTextWidth = 50;
// The text is centred as if the tile were this much narrower.
constexpr int kRightEdge = 3;

}  // namespace

CIconTile::CIconTile(CView& parent) : CImage(parent), text_view_(Create<CTextView>(base_view())) {}

void CIconTile::ApplyAttributes(AttributeList attributes) {
  CImage::ApplyAttributes(attributes);
  for (const Attribute& attribute : attributes) {
    if (attribute.id() == Attr::TileTextX) text_position_.x = attribute.number();
    if (attribute.id() == Attr::TileTextY) text_position_.y = attribute.number();
  }
  text_view_.style().size =
      ScaleText(style().text_size != 0 ? style().text_size : kDefaultTextSize);
  CView& text = text_view_.view();
  ChangeBackground(text, style().background.normal);
  text.SetForegroundColor(gfx::kWhite);
  text.SetFitBoth(true);
  text.SetWidth(kInitialTextWidth);
}

void CIconTile::SetData(Value value) {
  CImage::SetData(std::move(value));
  const String* shown = GetData().text();
  if (!shown) return;
  text_view_.SetText(*shown);

  CView& text = text_view_.view();
  if (text_position_ == kCentered) {
    text.SetPosition((inner_view().GetWidth() - kRightEdge) / 2 - text.GetWidth() / 2,
                     inner_view().GetHeight() / 2 - text.GetHeight() / 2);
  } else {
    text.SetPosition(text_position_.x, text_position_.y);
  }
}

}  // namespace toolkit
