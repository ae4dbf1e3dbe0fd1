// The front page, with its boot-order window and its BBS popup.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace frontend {

void BuildFrontPage();
void BuildBootOrderWindow();
void BuildBbsPopup();

// Makes the front page the return window and shows it.
void ShowFrontPage();

// Writes the order of the front page's buttons, if it is known. The save actions call it.
void SaveFrontPageLayout();

// The picture of a boot option's device.
enum class BootDeviceIcon : uint8_t { Floppy = 1, Other = 2, Optical = 3, Usb = 5 };
BootDeviceIcon GetBootDeviceIcon(uint16_t option_number);

// The front page's buttons by their place, as template indices, from a stored layout. An entry
// that names no movable button, or one already placed, leaves the buttons from there on in their
// own order.
std::vector<uint16_t> ArrangeFrontPageButtons(std::span<const uint16_t> stored);

}  // namespace frontend
