// The internet update wizard: a band across the screen that holds one page at a time.
#pragma once

#include "resources/styles/widgets.h"

namespace frontend::style::wizard {

// Places the pieces of each wizard page on a 700 x 400 area that covers the same height as the
// band. Everything after kPage is measured from inside the page, not from the screen, so moving
// the wizard means changing kBand and kPage together. Pages reuse the same spots, and small
// functions turn a row or column number into a position.
inline constexpr auto kRoot = kFullScreen;
inline constexpr auto kBand = Band(184, 400);
inline constexpr auto kPage = Box(162, 184, 700, 400);

inline constexpr auto kTitle = Box(0, 22, 700, 28) + kLargeHeading + Centered();
inline constexpr auto kText = Box(0, 62, 700, 40) + Wrapped(700) + kBody + Centered();
inline constexpr auto kRule = Box(0, 110, 700, 1) + Fill(color::kOutline);

// The connection types, side by side, with Next and Cancel below.
inline constexpr auto kButtonRow = Box(0, 140, 700, 200);
// Columns start at 40, 255 and 470. The last ends at 660, which leaves the same 40 on both sides
// of the page.
constexpr auto TypeButton(int column) { return Box(40 + 215 * column, 20, 190, 44) + kPushButton; }
inline constexpr auto kDhcpButton = TypeButton(0);
inline constexpr auto kPppoeButton = TypeButton(1);
inline constexpr auto kFixedIpButton = TypeButton(2);
inline constexpr auto kNextButton = Box(430, 200, 120, 35) + kPushButton;
inline constexpr auto kCancelButton = Box(570, 200, 120, 35) + kPushButton;

// A prompt and its field, row by row.
constexpr auto Prompt(int row) { return Box(40, 140 + 44 * row, 220, 30) + kBody; }
// Rows are 44 apart and a field is 34 high, so 10 stay free between fields.
constexpr auto Field(int row) { return Box(270, 136 + 44 * row, 380, 34) + kEditBox; }
inline constexpr auto kAccountPrompt = Prompt(0);
inline constexpr auto kAccountBox = Field(0);
inline constexpr auto kPasswordPrompt = Prompt(1);
inline constexpr auto kPasswordBox = Field(1);

// An address: four octets with dots between them.
constexpr auto AddressPrompt(int row) { return Box(40, 130 + 44 * row, 230, 30) + kBody; }
// Five rows fit: row 4 ends at 126 + 176 + 34 = 336, above the buttons at 350.
constexpr auto Octet(int row, int column) {
  return Box(280 + 92 * column, 126 + 44 * row, 74, 34) + kEditBox;
}
// Fills the gap after an octet exactly: octet 0 ends at 280 + 74 = 354, and the dot's 18 lead to
// octet 1 at 372.
constexpr auto Dot(int row, int column) {
  return Box(354 + 92 * column, 130 + 44 * row, 18, 30) + kBody + Centered();
}

inline constexpr auto kBackButton = Box(430, 350, 120, 35) + kPushButton;
inline constexpr auto kOkButton = Box(570, 350, 120, 35) + kPushButton;

// The newest BIOS, and the message page.
inline constexpr auto kNoteTitle = Box(0, 22, 700, 28) + kLargeHeading + Centered();
inline constexpr auto kLatestLabel = Box(40, 130, 620, 22) + kBody + Ink(color::kSoftText);
// The accent must follow kSubheading, which sets a text colour too.
inline constexpr auto kLatestName = Box(40, 160, 620, 24) + kSubheading + Ink(color::kAccent);
// It may grow to 62 high before it meets the line at 262.
inline constexpr auto kQuestion = Box(40, 200, 620, 44) + Wrapped(620) + kBody;
inline constexpr auto kDownloading = Box(40, 262, 620, 22) + kBody + Ink(color::kCaution);
// Equal in value to kBackButton but a constant of its own, so a StyleKey tells the two apart.
inline constexpr auto kDownloadOk = Box(430, 350, 120, 35) + kPushButton;
inline constexpr auto kDownloadCancel = Box(570, 350, 120, 35) + kPushButton;
inline constexpr auto kMessageTitle = Box(0, 60, 700, 28) + kLargeHeading + Centered();
inline constexpr auto kMessageText = Box(40, 120, 620, 60) + Wrapped(620) + kBody + Centered();
inline constexpr auto kMessageOk = Box(290, 350, 120, 35) + kPushButton;

}  // namespace frontend::style::wizard
