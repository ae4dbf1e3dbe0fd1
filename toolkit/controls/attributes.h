// The style of a control: a list of {attribute, value} pairs that it applies in order.
//
//   constexpr Attribute kTitle[] = {
//       {Attr::X, 225}, {Attr::Width, 600}, {Attr::FitHeight, true},
//       {Attr::TextColor, 0xFFFFFFFF}, {Attr::HAlign, Alignment::Center}, {Attr::Font, kFont}};
#pragma once

#include <concepts>
#include <cstdint>
#include <span>
#include <type_traits>
#include <variant>

#include "platform/base.h"

namespace toolkit {

// A control ignores the attributes that it does not know. A state colour of 0 means "no change".
// A picture is named either by a firmware file ("...File", a GUID) or by an image set ("...Set",
// a GUID, the GUI's own set by default) together with an image id.
enum class Attr : uint32_t {
  None,  // No attribute.

  // Every control.
  X,
  Y,
  Width,
  Height,
  MarginX,
  MarginY,
  Opacity,
  FitHeight,
  FitWidth,
  FitBoth,
  Focusable,
  MarkLinkEnd,  // A container keeps its last focused control faintly highlighted.
  FrameFill,
  FrameBorder,
  Glow,
  PassKeysToNext,

  // Text.
  Font,
  TextSize,
  HAlign,
  VAlign,
  TextX,
  TextRightInset,

  // Colours by state.
  TextColor,
  FocusedTextColor,
  DisabledTextColor,
  HoveredTextColor,
  HoveredFocusedTextColor,
  LinkMarkedTextColor,
  Background,
  FocusedBackground,
  HoveredBackground,
  HoveredFocusedBackground,
  DisabledBackground,
  BorderColor,
  FocusedBorderColor,
  DisabledBorderColor,
  HoveredBorderColor,
  HoveredFocusedBorderColor,
  FillColor,
  FocusedFillColor,
  DisabledFillColor,
  HoveredFillColor,
  HoveredFocusedFillColor,

  // Images and icons by state.
  ImageFile,
  FocusedImageFile,
  HoveredImageFile,
  HoveredFocusedImageFile,
  ImageSet,
  FocusedImageSet,
  HoveredImageSet,
  HoveredFocusedImageSet,
  Image,
  FocusedImage,
  HoveredImage,
  HoveredFocusedImage,
  IconSet,
  FocusedIconSet,
  HoveredIconSet,
  HoveredFocusedIconSet,
  DisabledIconSet,
  Icon,
  FocusedIcon,
  HoveredIcon,
  HoveredFocusedIcon,
  DisabledIcon,

  // Containers. Lengths are in design pixels: the container scales them itself.
  Orientation,  // An Orientation.
  CrossExtra,   // Added to a reorderable list's size across its axis.
  LayoutLeft,
  LayoutTop,
  ColumnSpacing,
  RowSpacing,
  ListOffset,
  ListSpacing,
  Navigation,     // A PageNavigation.
  RefreshPeriod,  // In ticks of 100 ms.
  ClipChildren,
  ActivateChildOnFocus,
  NoWrap,
  GridPlacement,

  // Label.
  FixedHeight,

  // Push button and item button.
  FitTitle,
  IconSize,
  TitleWidth,
  IconLayout,  // An IconLayout.
  ActivateOnFocus,
  TitleBackground,
  FocusedTitleBackground,
  ReportWhenNotFocusable,
  ReportHover,
  WrapTitle,
  ActionIcon,
  HoveredActionIcon,

  // Tree node.
  Expandable,
  ExpandedIcon,
  CollapsedIcon,
  NodeActionIcon,
  HoveredNodeActionIcon,

  // Edit box.
  ConfirmOnChange,

  // Option list, and the drop-down of a combo box.
  FitRows,
  DismissOnReleaseElsewhere,
  // Its rows are to be read, not chosen: Enter goes on to the owner, and a click only marks a row.
  RowsForReading,
  ListTextColor,
  ListBackground,
  ListFocusedTextColor,
  ListFocusedBackground,
  ListHoveredTextColor,
  ListHoveredBackground,
  RowTextColor,
  RowBackground,
  RowFocusedTextColor,
  RowFocusedBackground,
  RowHoveredTextColor,
  RowHoveredBackground,
  RowHoveredFocusedTextColor,
  RowHoveredFocusedBackground,

  // Combo box.
  KeepInside,
  ButtonHeight,
  ButtonWidth,

  // Toggle switch.
  SwitchLabels,  // false hides the names of its two halves
  OnLabel,       // a string id: the name of the left half, "On" unless given
  OffLabel,      // and of the right half, "Off"
  OnPictures,    // PartPictures: the track while the switch is on
  OffPictures,   // and while it is off

  // Icon tile.
  TileTextX,
  TileTextY,

  // Dial gauge.
  DialImageFile,
  FirstNeedleImageFile,
  SecondNeedleImageFile,
  StartAngle,
  EndAngle,

  // Date and time pickers.
  FieldTextMode,  // of the field's text: bit 0 several lines, bit 1 no wrapping
  ColumnWidth,
  ColumnHeight,
  // PartPictures of the panel's buttons: those that step a column up and down, "Set", "Cancel".
  UpPictures,
  DownPictures,
  SetPictures,
  CancelPictures,

  // Fan plots.
  PlotRight,
  PlotBottom,
  PlotLeft,
  PlotTop,
  LineColor,
};

struct ImageSource;
template <typename T>
struct ByLook;
// The pictures of a part of a control, one for each look (see control_style.h).
using PartPictures = ByLook<ImageSource>;

enum class Orientation : int32_t { None = -1, Vertical, Horizontal };

enum class IconLayout : uint8_t { TitleOnly, IconLeft, IconRight, IconAbove };

// How a page container moves the focus among its children. Unless said otherwise, Left and Right
// step through the children, and Tab goes to the outer container.
enum class PageNavigation : uint32_t {
  Circular,     // All four arrows step, in a circle.
  Linear,       // All four arrows step; the ends lead out (a top page wraps).
  Tabbed,       // Tab steps in a circle; the ends lead out; Up and Down do nothing.
  RowExitDown,  // A circular row: Down leads out, Up does nothing.
  RowExitUp,    // A circular row: Up leads out, Down does nothing.
  RowExitBoth,  // A circular row: Up and Down lead out.
  RowClosed,    // A row that no arrow leaves (a top page wraps).
  PassThrough,  // Every arrow leads out.
};

// One attribute with its value: a number (also a colour, flag, id or enumerator), a GUID, or a
// part's pictures, which outlive the call that applies them.
class Attribute {
 public:
  template <typename T>
    requires std::integral<T> || std::is_enum_v<T>
  constexpr Attribute(Attr id, T number) : id_(id), value_(static_cast<uint32_t>(number)) {}
  constexpr Attribute(Attr id, const Guid& guid) : id_(id), value_(guid) {}
  constexpr Attribute(Attr id, const PartPictures* pictures) : id_(id), value_(pictures) {}

  constexpr Attr id() const { return id_; }

  // A value of another type reads as zero.
  template <typename T>
  constexpr T as() const {
    return static_cast<T>(Get<uint32_t>());
  }
  constexpr int32_t number() const { return as<int32_t>(); }
  constexpr uint32_t color() const { return as<uint32_t>(); }
  constexpr uint16_t image_id() const { return as<uint16_t>(); }
  constexpr bool flag() const { return as<bool>(); }
  constexpr Guid guid() const { return Get<Guid>(); }
  // Null for a value of another type.
  constexpr const PartPictures* pictures() const { return Get<const PartPictures*>(); }

 private:
  template <typename T>
  constexpr T Get() const {
    const T* value = std::get_if<T>(&value_);
    return value ? *value : T{};
  }

  Attr id_;
  std::variant<uint32_t, Guid, const PartPictures*> value_;
};

// A later entry overrides an earlier one. Controls copy what they keep.
using AttributeList = std::span<const Attribute>;

}  // namespace toolkit
