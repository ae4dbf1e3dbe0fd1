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
  // Every control.
  X = 301,
  Y = 302,
  Width = 303,
  Height = 304,
  MarginX = 322,
  MarginY = 323,
  Opacity = 329,
  FitHeight = 330,
  FitWidth = 331,
  FitBoth = 332,
  Focusable = 335,
  MarkLinkEnd = 366,  // A container keeps its last focused control faintly highlighted.
  FrameFill = 393,
  FrameBorder = 394,
  Glow = 395,
  PassKeysToNext = 409,

  // Text.
  Font = 309,
  TextSize = 310,
  HAlign = 312,
  VAlign = 328,
  TextX = 333,
  TextRightInset = 334,

  // Colours by state.
  TextColor = 305,
  FocusedTextColor = 314,
  DisabledTextColor = 315,
  HoveredTextColor = 316,
  HoveredFocusedTextColor = 317,
  LinkMarkedTextColor = 1024,
  Background = 306,
  FocusedBackground = 336,
  HoveredBackground = 337,
  HoveredFocusedBackground = 338,
  DisabledBackground = 339,
  BorderColor = 1000,
  FocusedBorderColor,
  DisabledBorderColor,
  HoveredBorderColor,
  HoveredFocusedBorderColor,
  FillColor = 1005,
  FocusedFillColor,
  DisabledFillColor,
  HoveredFillColor,
  HoveredFocusedFillColor,

  // Images and icons by state.
  ImageFile = 313,
  FocusedImageFile = 324,
  HoveredImageFile = 326,
  HoveredFocusedImageFile = 327,
  ImageSet = 367,
  FocusedImageSet = 368,
  HoveredImageSet = 370,
  HoveredFocusedImageSet = 371,
  Image = 372,
  FocusedImage = 373,
  HoveredImage = 375,
  HoveredFocusedImage = 376,
  IconSet = 377,
  FocusedIconSet,
  HoveredIconSet,
  HoveredFocusedIconSet,
  DisabledIconSet,
  Icon = 382,
  FocusedIcon,
  HoveredIcon,
  HoveredFocusedIcon,
  DisabledIcon,

  // Containers. Lengths are in design pixels: the container scales them itself.
  Orientation = 340,  // An Orientation.
  CrossExtra = 341,   // Added to a reorderable list's size across its axis.
  LayoutLeft = 342,
  LayoutTop = 343,
  ColumnSpacing = 344,
  RowSpacing = 345,
  ListOffset = 346,
  ListSpacing = 347,
  Navigation = 353,     // A PageNavigation.
  RefreshPeriod = 354,  // In ticks of 100 ms.
  ClipChildren = 405,
  ActivateChildOnFocus = 388,
  NoWrap = 400,
  GridPlacement = 407,

  // Label.
  FixedHeight = 402,

  // Push button and item button.
  FitTitle = 349,
  IconSize = 350,
  TitleWidth = 351,
  IconLayout = 352,  // An IconLayout.
  ActivateOnFocus = 392,
  TitleBackground = 396,
  FocusedTitleBackground = 397,
  ReportWhenNotFocusable = 399,
  ReportHover = 401,
  WrapTitle = 406,
  ActionIcon = 604,
  HoveredActionIcon = 605,

  // Tree node.
  Expandable = 348,
  ExpandedIcon = 599,
  CollapsedIcon = 600,
  NodeActionIcon = 602,
  HoveredNodeActionIcon = 603,

  // Edit box.
  ConfirmOnChange = 355,

  // Option list, and the drop-down of a combo box.
  FitRows = 390,
  DismissOnReleaseElsewhere = 408,
  // Its rows are to be read, not chosen: Enter goes on to the owner, and a click only marks a row.
  RowsForReading = 410,
  ListTextColor = 1010,
  ListBackground,
  ListFocusedTextColor,
  ListFocusedBackground,
  ListHoveredTextColor,
  ListHoveredBackground,
  RowTextColor = 1016,
  RowBackground,
  RowFocusedTextColor,
  RowFocusedBackground,
  RowHoveredTextColor,
  RowHoveredBackground,
  RowHoveredFocusedTextColor,
  RowHoveredFocusedBackground,

  // Combo box.
  KeepInside = 391,
  ButtonHeight = 512,
  ButtonWidth = 513,

  // Toggle switch.
  SwitchLabels = 398,  // false hides the names of its two halves
  OnLabel = 412,       // a string id: the name of the left half, "On" unless given
  OffLabel = 413,      // and of the right half, "Off"
  OnImageFile = 501,
  OffImageFile,
  DisabledOnImageFile,
  DisabledOffImageFile,
  HoveredOnImageFile,
  HoveredOffImageFile,
  FocusedOnImageFile,
  FocusedOffImageFile,
  HoveredFocusedOnImageFile,
  HoveredFocusedOffImageFile,
  OnImageSet = 539,
  OffImageSet,
  DisabledOnImageSet,
  DisabledOffImageSet,
  HoveredOnImageSet,
  HoveredOffImageSet,
  HoveredFocusedOnImageSet,
  HoveredFocusedOffImageSet,
  FocusedOnImageSet,
  FocusedOffImageSet,
  OnImage = 549,
  OffImage,
  DisabledOnImage,
  DisabledOffImage,
  HoveredFocusedOnImage,
  HoveredFocusedOffImage,
  HoveredOnImage,
  HoveredOffImage,
  FocusedOnImage,
  FocusedOffImage,

  // Icon tile.
  TileTextX = 403,
  TileTextY = 404,

  // Dial gauge.
  DialImageFile = 514,
  FirstNeedleImageFile,
  SecondNeedleImageFile,
  StartAngle,
  EndAngle,

  // Date and time pickers.
  FieldTextMode = 411,  // of the field's text: bit 0 several lines, bit 1 no wrapping
  UpImageFile = 519,
  HoveredUpImageFile = 521,
  FocusedUpImageFile = 522,
  DownImageFile = 523,
  HoveredDownImageFile = 525,
  FocusedDownImageFile = 526,
  ColumnWidth = 527,
  ColumnHeight = 528,
  SetImageFile = 529,
  HoveredSetImageFile = 531,
  FocusedSetImageFile = 532,
  CancelImageFile = 533,
  HoveredCancelImageFile = 535,
  FocusedCancelImageFile = 536,
  UpImageSet = 565,
  HoveredUpImageSet = 567,
  FocusedUpImageSet = 568,
  DownImageSet = 569,
  HoveredDownImageSet = 571,
  FocusedDownImageSet = 573,
  SetImageSet = 574,
  HoveredSetImageSet = 576,
  FocusedSetImageSet = 577,
  CancelImageSet = 578,
  HoveredCancelImageSet = 580,
  FocusedCancelImageSet = 581,
  UpImage = 582,
  HoveredUpImage = 584,
  FocusedUpImage = 585,
  DownImage = 586,
  HoveredDownImage = 588,
  FocusedDownImage = 589,
  SetImage = 590,
  HoveredSetImage = 592,
  FocusedSetImage = 593,
  CancelImage = 594,
  HoveredCancelImage = 596,
  FocusedCancelImage = 597,

  // Fan plots.
  FanRecord = 361,  // A pointer.
  PlotRight = 362,
  PlotBottom = 363,
  PlotLeft = 364,
  PlotTop = 365,
  PlotStyle = 387,  // A pointer.
  LineColor = 389,
};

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
// pointer to a record that outlives the call that applies it.
class Attribute {
 public:
  template <typename T>
    requires std::integral<T> || std::is_enum_v<T>
  constexpr Attribute(Attr id, T number) : id_(id), value_(static_cast<uint32_t>(number)) {}
  constexpr Attribute(Attr id, const Guid& guid) : id_(id), value_(guid) {}
  constexpr Attribute(Attr id, const void* record) : id_(id), value_(record) {}

  constexpr Attr id() const { return id_; }
  // The same value for another attribute.
  constexpr Attribute WithId(Attr id) const {
    Attribute renamed = *this;
    renamed.id_ = id;
    return renamed;
  }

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
  template <typename Record>
  const Record* record() const {
    return static_cast<const Record*>(Get<const void*>());
  }

 private:
  template <typename T>
  constexpr T Get() const {
    const T* value = std::get_if<T>(&value_);
    return value ? *value : T{};
  }

  Attr id_;
  std::variant<uint32_t, Guid, const void*> value_;
};

// A later entry overrides an earlier one. Controls copy what they keep.
using AttributeList = std::span<const Attribute>;

}  // namespace toolkit
