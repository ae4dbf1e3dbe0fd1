#pragma once

namespace board {

// Gives every volume a boot option for its default loader, fixed disks first, and removes the
// options that were made for volumes which have gone. Options made by others are left alone, but
// for the repeats of one that comes before them.
void UpdateDiskBootOptions();

// Publishes the order that loading the defaults returns to: installed systems, then the volumes,
// then the network.
void PublishDefaultBootOrder();

}  // namespace board
