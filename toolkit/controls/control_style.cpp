#include "toolkit/controls/control_style.h"

#include <algorithm>

#include "toolkit/core/assets/image_cache.h"
#include "toolkit/core/text/text_view.h"
#include "toolkit/core/view/frame_buffer.h"

namespace toolkit {
namespace {

constexpr int kDefaultTextSize = 20;

gfx::Color* ColorOf(ControlStyle& style, Attr id) {
  switch (id) {
    case Attr::TextColor: return &style.text.normal;
    case Attr::FocusedTextColor: return &style.text.focused;
    case Attr::DisabledTextColor: return &style.text.disabled;
    case Attr::HoveredTextColor: return &style.text.hovered;
    case Attr::HoveredFocusedTextColor: return &style.text.hovered_focused;
    case Attr::LinkMarkedTextColor: return &style.link_marked_text;
    case Attr::Background: return &style.background.normal;
    case Attr::FocusedBackground: return &style.background.focused;
    case Attr::DisabledBackground: return &style.background.disabled;
    case Attr::HoveredBackground: return &style.background.hovered;
    case Attr::HoveredFocusedBackground: return &style.background.hovered_focused;
    case Attr::BorderColor: return &style.border.normal;
    case Attr::FocusedBorderColor: return &style.border.focused;
    case Attr::DisabledBorderColor: return &style.border.disabled;
    case Attr::HoveredBorderColor: return &style.border.hovered;
    case Attr::HoveredFocusedBorderColor: return &style.border.hovered_focused;
    case Attr::FillColor: return &style.fill.normal;
    case Attr::FocusedFillColor: return &style.fill.focused;
    case Attr::DisabledFillColor: return &style.fill.disabled;
    case Attr::HoveredFillColor: return &style.fill.hovered;
    case Attr::HoveredFocusedFillColor: return &style.fill.hovered_focused;
    default: return nullptr;
  }
}

int* NumberOf(ControlStyle& style, Attr id) {
  switch (id) {
    case Attr::TextSize: return &style.text_size;
    case Attr::CrossExtra: return &style.layout.cross_extra;
    case Attr::LayoutLeft: return &style.layout.left;
    case Attr::LayoutTop: return &style.layout.top;
    case Attr::ColumnSpacing: return &style.layout.column_spacing;
    case Attr::RowSpacing: return &style.layout.row_spacing;
    case Attr::ListOffset: return &style.layout.list_offset;
    case Attr::ListSpacing: return &style.layout.list_spacing;
    default: return nullptr;
  }
}

using Pictures = ByLook<ImageSource>;

constexpr PictureAttributes kImageAttributes[] = {
    {&Pictures::normal, Attr::ImageSet, Attr::Image, Attr::ImageFile},
    {&Pictures::focused, Attr::FocusedImageSet, Attr::FocusedImage, Attr::FocusedImageFile},
    {&Pictures::hovered, Attr::HoveredImageSet, Attr::HoveredImage, Attr::HoveredImageFile},
    {&Pictures::hovered_focused, Attr::HoveredFocusedImageSet, Attr::HoveredFocusedImage,
     Attr::HoveredFocusedImageFile},
};

constexpr PictureAttributes kIconAttributes[] = {
    {&Pictures::normal, Attr::IconSet, Attr::Icon},
    {&Pictures::focused, Attr::FocusedIconSet, Attr::FocusedIcon},
    {&Pictures::disabled, Attr::DisabledIconSet, Attr::DisabledIcon},
    {&Pictures::hovered, Attr::HoveredIconSet, Attr::HoveredIcon},
    {&Pictures::hovered_focused, Attr::HoveredFocusedIconSet, Attr::HoveredFocusedIcon},
};

}  // namespace

void ApplyToPictures(Pictures& pictures, std::span<const PictureAttributes> table,
                     const Attribute& attribute) {
  for (const PictureAttributes& row : table) {
    ImageSource& picture = pictures.*row.look;
    if (attribute.id() == row.set) picture.set = attribute.guid();
    if (attribute.id() == row.id) picture.id = attribute.image_id();
    if (attribute.id() == row.file) picture.file = attribute.guid();
  }
}

void KeepPictures(PartPictures& pictures, const Attribute& attribute) {
  if (const PartPictures* given = attribute.pictures()) pictures = *given;
}

void ImageSource::Assign(const Guid& guid, uint16_t image_id) {
  if (image_id == 0) {
    file = guid;
  } else {
    set = guid;
    id = image_id;
  }
}

const gfx::Bitmap* ImageSource::Load() const {
  return LoadImageById(file.value_or(set), file ? 0 : id);
}

void ImageSource::LoadInto(CView& view) const {
  view.SetImageById(file.value_or(set), file ? 0 : id);
}

bool ImageSource::ShowOn(CView& view) const {
  if (!IsSet()) return false;
  const bool shown = view.GetDrawImage() && view.GetImage() == Load();
  if (shown) return true;
  view.SetDrawImage(true);
  LoadInto(view);
  return true;
}

void ControlStyle::Apply(const Attribute& attribute) {
  if (gfx::Color* color = ColorOf(*this, attribute.id())) {
    *color = attribute.color();
  } else if (int* number = NumberOf(*this, attribute.id())) {
    *number = attribute.number();
  } else if (attribute.id() == Attr::Font) {
    font_key = attribute.guid();
  } else if (attribute.id() == Attr::Orientation) {
    layout.orientation = attribute.as<Orientation>();
  } else {
    ApplyToPictures(image, kImageAttributes, attribute);
    ApplyToPictures(icon, kIconAttributes, attribute);
  }
}

ImageSource* ControlStyle::ImageOf(Attr id) {
  for (const PictureAttributes& row : kImageAttributes) {
    if (row.Has(id)) return &(image.*row.look);
  }
  return nullptr;
}

void ControlStyle::ApplyFontTo(CTextView& text_view) const {
  if (font_key) text_view.style().font_key = font_key;
  if (text_size != 0) text_view.style().size = text_size;
}

CTextView& CreateControlText(CView& parent) {
  auto& text = Create<CTextView>(parent);
  text.style().size = ScaleText(kDefaultTextSize);
  text.view().SetForegroundColor(kDefaultTextColor);
  return text;
}

void CenterTextIfAsked(CTextView& text_view) {
  if (text_view.style().vertical_alignment != Alignment::Center) return;
  CView& view = text_view.view();
  view.SetY(std::max((view.GetParent()->GetHeight() - view.GetHeight()) / 2, 0));
}

void ChangeBackground(CView& view, gfx::Color color) {
  if (view.GetBackgroundColor() != color) view.SetBackgroundColor(color);
}

void ChangeBackgroundIfSet(CView& view, gfx::Color color) {
  if (color != 0) ChangeBackground(view, color);
}

void ChangeForegroundIfSet(CView& view, gfx::Color color) {
  if (color != 0 && view.GetForegroundColor() != color) view.SetForegroundColor(color);
}

}  // namespace toolkit
