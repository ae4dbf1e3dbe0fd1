#pragma once

#include "platform/base.h"

namespace board {

// Offers the older IPv4 configuration protocol on every network card that the firmware's IPv4
// driver configures, as a mainboard's firmware does. Cards that have it already are left alone.
void OfferIp4Config();

}  // namespace board
