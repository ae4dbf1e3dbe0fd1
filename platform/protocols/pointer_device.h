// The board's pointer device: one position in screen pixels and one state code, whatever mice or
// tablets are attached. The graphical setup does not open without it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/base.h"

// What the buttons and the wheel are doing. The device reports None between two wheel steps.
enum class PointerState : int32_t {
  None = 0,
  RightDown = 1,
  LeftClick = 2,
  Aux = 4,  // the second press of a double click
  LeftDown = 6,
  WheelUp = 7,
  Dragged = 9,
  WheelDown = 10,
};

// How the device's consumer wants it run.
enum class PointerMode : uint32_t {
  Graphical = 3,  // pixel coordinates; the consumer draws the pointer
};

enum class PointerReporting : uint32_t {
  Off = 0,  // input is read and thrown away
  On = 2,
};

struct PointerDeviceProtocol {
  static constexpr Guid kGuid{"C7A7030C-C3D8-45EE-BED9-5D9E76762953"};

  bool present;  // a pointing device is attached

  // Takes the next report from the hardware; GetPosition and GetState answer from it.
  Status (*Update)(PointerDeviceProtocol* self);
  // The rectangle that positions are scaled to and kept inside.
  Status (*SetArea)(PointerDeviceProtocol* self, int32_t x, int32_t y, int32_t width,
                    int32_t height);
  Status (*Start)(PointerDeviceProtocol* self);
  // Forgets the reports that were not taken yet.
  Status (*Flush)(PointerDeviceProtocol* self);
  void* reserved5;
  Status (*GetPosition)(PointerDeviceProtocol* self, int32_t* x, int32_t* y, int32_t* z);
  void* reserved7;
  // Also starts a stopped device.
  Status (*SetMode)(PointerDeviceProtocol* self, PointerMode mode);
  Status (*GetState)(PointerDeviceProtocol* self, PointerState* state);
  void* reserved10[2];
  Status (*Stop)(PointerDeviceProtocol* self);
  void* reserved13[3];
  Status (*SetReporting)(PointerDeviceProtocol* self, PointerReporting reporting);
  void* reserved17[2];
  // True while the user is working the pointer; slow refreshes should wait.
  bool (*IsBusy)(PointerDeviceProtocol* self);
  // Housekeeping, called once in every turn of the consumer's main loop.
  Status (*Service)(PointerDeviceProtocol* self);
};
static_assert(offsetof(PointerDeviceProtocol, GetPosition) == 48);
static_assert(offsetof(PointerDeviceProtocol, GetState) == 72);
static_assert(offsetof(PointerDeviceProtocol, Stop) == 96);
static_assert(offsetof(PointerDeviceProtocol, SetReporting) == 128);
static_assert(offsetof(PointerDeviceProtocol, IsBusy) == 152);
static_assert(offsetof(PointerDeviceProtocol, Service) == 160);
