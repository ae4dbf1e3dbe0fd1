// The ACPI boot-logo table (BGRT), with which an operating system can keep the logo on the screen.
#pragma once

#include <cstddef>

#include "platform/efi/acpi.h"
#include "platform/graphics/geometry.h"

namespace post {

// Both the table and its image are pool memory, which the operating system reads.
struct PublishedTable {
  efi::BootLogoTable* table = nullptr;
  size_t key = 0;
};
PublishedTable& PublishedBootLogo();

// Captures that area of the screen and publishes it as the logo being displayed.
void PublishBgrt(const gfx::IntRect& logo);

// Publishes the table again, marked as not displayed.
void InstallBgrtTable();

void RemoveBgrtTable();

// Clears the graphics screen, and tells the table so.
void HideLogo();

}  // namespace post
