// A setup page and its rows. Every prompt starts in one column and every value in another.
#pragma once

#include "resources/styles/widgets.h"

namespace frontend::style::page {

// Defines the measures, rows, prompts and values from which a setup page is put together. A prompt
// and its value share one row, and the widths are derived from common constants so that the
// columns stay aligned whatever stands beside the prompt. Most styles build on an earlier one and
// replace some of its attributes, so the order of the pieces in a sum matters.
inline constexpr int kRowWidth = 816;
inline constexpr int kPromptColumn = 42;
inline constexpr int kPromptWidth = 500;
inline constexpr int kValueWidth = 250;
inline constexpr int kFieldHeight = 28;
inline constexpr int kArrowWidth = 15;
inline constexpr int kArrowGap = 7;
inline constexpr int kTileWidth = 50;
inline constexpr int kWideTileWidth = 60;

inline constexpr auto kPage = Size(837, 466) + Navigation(PageNavigation::PassThrough);
// Reaches the page's right and bottom edges exactly: 8 + 829 = 837 and 6 + 460 = 466.
inline constexpr auto kContent = Box(8, 6, 829, 460);

// ---- Rows

inline constexpr auto kStatementRow =
    Wrapped(kRowWidth) + With({{Attr::LayoutLeft, kPromptColumn}, {Attr::LayoutTop, 2}});
// The top of 5 replaces the 2 from kStatementRow because it is added later.
inline constexpr auto kRow = kStatementRow + With({{Attr::LayoutTop, 5},
                                                   {Attr::FocusedBackground, color::kFocusWash},
                                                   {Attr::HoveredBackground, color::kHoverWash}});
// Starts at 42 - 15 - 7 = 20, so that after the arrow and the gap the text begins at 42 like every
// other prompt.
inline constexpr auto kLinkRow =
    kRow + With({{Attr::LayoutLeft, kPromptColumn - kArrowWidth - kArrowGap},
                 {Attr::ColumnSpacing, kArrowGap}});

// A copy under its own name has its own address, so a StyleKey does not confuse it with kLinkRow.
inline constexpr auto kBackLinkRow = kLinkRow;

// The height of 25 matches kButtonPrompt, which stands beside it.
inline constexpr auto kSubmenuArrow = Size(kArrowWidth, 25) + Picture(ImageId::SubmenuArrow);
inline constexpr auto kBackArrow = Size(kArrowWidth, 25) + Picture(ImageId::BackArrow);
// 750 is the prompt and value widths together, 500 + 250.
inline constexpr auto kSeparator = Size(750, 10) + Ink(color::kOutline);

// ---- Prompts

// At least `height` high, with the text in the middle of that.
constexpr auto Cell(int width, int height) {
  // A single line of body text takes 18 and is centred in a 28 high cell; two lines need 36, so
  // the cell grows.
  return Wrapped(width) + kBody + kLiveText +
         With({{Attr::FixedHeight, height}, {Attr::VAlign, Alignment::Center}});
}

// Add this after Cell, whose kBody would otherwise turn the text back to kText.
inline constexpr auto kStatic = Ink(color::kSoftText) + With(Attr::HoveredTextColor, 0);

inline constexpr auto kPrompt = Cell(kPromptWidth, kFieldHeight);
inline constexpr auto kCheckboxPrompt = Cell(kPromptWidth, 25);
inline constexpr auto kTextPrompt = Cell(kPromptWidth, 25) + kStatic;
// Three pieces set the text colour here: kBody, kStatic and the muted ink. The last one wins.
inline constexpr auto kSubtitle = Cell(750, 25) + kStatic + Ink(color::kMutedText) + kBold;
inline constexpr auto kButtonPrompt =
    Size(700, 25) + kBody + kLiveText +
    With({{Attr::VAlign, Alignment::Center}, {Attr::FitHeight, true}});
inline constexpr auto kBackLink = kButtonPrompt + kBold;

// Beside one to four live-value tiles, and beside a wide one.
inline constexpr std::array kPromptBesideTiles{Cell(kPromptWidth - kTileWidth, kFieldHeight),
                                               Cell(kPromptWidth - 2 * kTileWidth, kFieldHeight),
                                               Cell(kPromptWidth - 3 * kTileWidth, kFieldHeight),
                                               Cell(kPromptWidth - 4 * kTileWidth, kFieldHeight)};
// The prompt gives up what the tile takes, 440 + 60 = 500, so the value column does not move.
inline constexpr auto kPromptBesideWideTile = Cell(kPromptWidth - kWideTileWidth, kFieldHeight);

// ---- Values

inline constexpr auto kTextValue = Cell(kValueWidth, 25) + kStatic + Ink(color::kText);
inline constexpr auto kOneOf = Size(kValueWidth, kFieldHeight) + kComboBox;
inline constexpr auto kEntry =
    Size(kValueWidth, kFieldHeight) + kEditBox + With(Attr::ConfirmOnChange, true);
inline constexpr auto kCheckbox = kToggleSwitch;
// kPicker holds the addresses of these picture sets, so they must be namespace constants declared
// before it, not temporaries.
inline constexpr PartPictures kStepUpPictures{.normal = Art(ImageId::StepUp),
                                              .hovered = Art(ImageId::StepUpActive)};
inline constexpr PartPictures kStepDownPictures{.normal = Art(ImageId::StepDown),
                                                .hovered = Art(ImageId::StepDownActive)};
inline constexpr PartPictures kSmallButtonPictures{.normal = Art(ImageId::SmallButton),
                                                   .hovered = Art(ImageId::SmallButtonActive)};
// Set and Cancel share one pair of pictures; a change to kSmallButtonPictures shows on both.
inline constexpr auto kPicker =
    Cell(240, kFieldHeight) + With({{Attr::FocusedTextColor, color::kAccent},
                                    {Attr::ColumnWidth, 72},
                                    {Attr::ColumnHeight, 24},
                                    {Attr::ColumnSpacing, 6},
                                    {Attr::RowSpacing, 2},
                                    {Attr::UpPictures, &kStepUpPictures},
                                    {Attr::DownPictures, &kStepDownPictures},
                                    {Attr::SetPictures, &kSmallButtonPictures},
                                    {Attr::CancelPictures, &kSmallButtonPictures}});

constexpr auto ChannelTile(ImageId image) {
  return Size(kTileWidth, kFieldHeight) + Picture(image) +
         With({{Attr::TileTextX, 16}, {Attr::TileTextY, 6}});
}

// In channel order, A to D. Each tile is kTileWidth wide, the amount that kPromptBesideTiles takes
// off per tile; its entry for n tiles is at index n - 1.
inline constexpr std::array kChannelTiles{
    ChannelTile(ImageId::ChannelATile), ChannelTile(ImageId::ChannelBTile),
    ChannelTile(ImageId::ChannelCTile), ChannelTile(ImageId::ChannelDTile)};
inline constexpr auto kWideTile =
    Size(kWideTileWidth, kFieldHeight) + Picture(ImageId::VoltageTile);

// ---- The page of densely set information

inline constexpr auto kSmall = With({{Attr::TextSize, 12}, {Attr::FixedHeight, 20}});
// kSmall goes last to replace the text size of 14 and the height of 25 that came with Cell. It
// sets no colour, so the muted ink stays.
inline constexpr auto kDenseSubtitle = kSubtitle + kSmall;
inline constexpr auto kDensePrompt = kTextPrompt + kSmall;
inline constexpr auto kDenseValue = kTextValue + kSmall;

}  // namespace frontend::style::page
