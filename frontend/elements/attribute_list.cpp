#include "frontend/elements/attribute_list.h"

#include <algorithm>

#include "toolkit/core/view/frame_buffer.h"

namespace frontend {
namespace {

using toolkit::Attr;
using toolkit::Attribute;

// The containers scale their own offsets and spacings.
Attribute ScaleToScreen(const Attribute& attribute) {
  switch (attribute.id()) {
    case Attr::X:
    case Attr::Width:
    case Attr::MarginX:
    case Attr::TextX:
    case Attr::TextRightInset:
    case Attr::IconSize:
    case Attr::TitleWidth:
    case Attr::PlotLeft:
    case Attr::PlotTop:
    case Attr::PlotRight:
    case Attr::PlotBottom:
    case Attr::TileTextX:
    case Attr::TileTextY:
    case Attr::ButtonWidth:
    case Attr::ColumnWidth: return {attribute.id(), toolkit::ScaleX(attribute.number())};
    case Attr::Y:
    case Attr::Height:
    case Attr::FixedHeight:
    case Attr::MarginY:
    case Attr::ButtonHeight:
    case Attr::ColumnHeight: return {attribute.id(), toolkit::ScaleY(attribute.number())};
    case Attr::TextSize: return {attribute.id(), toolkit::ScaleText(attribute.number())};
    default: return attribute;
  }
}

}  // namespace

std::vector<Attribute> BuildAttributeList(toolkit::AttributeList rows,
                                          toolkit::AttributeList overrides) {
  std::vector<Attribute> list;
  list.reserve(rows.size() + overrides.size());
  for (const toolkit::AttributeList source : {rows, overrides}) {
    std::ranges::transform(source, std::back_inserter(list), ScaleToScreen);
  }
  return list;
}

}  // namespace frontend
