// An optional on-screen keyboard. Its host lends it a display to draw on and a pointer to follow.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/base.h"

struct PointerDeviceProtocol;
namespace efi {
struct GraphicsOutputProtocol;
}

enum class InputPanelMode : uint32_t { Hidden = 0, Decimal = 1, Text = 3 };

struct InputPanelProtocol {
  static constexpr Guid kGuid{"96FD60F3-0BC8-4A11-84F1-2EB1CB5BA5A3"};

  Status (*Start)(InputPanelProtocol* self);
  void* reserved1[2];
  Status (*Show)(InputPanelProtocol* self);
  Status (*Hide)(InputPanelProtocol* self);
  void* reserved5[2];
  Status (*SetMode)(InputPanelProtocol* self, InputPanelMode mode);
  Status (*GetSize)(InputPanelProtocol* self, uint32_t* width, uint32_t* height);
  // `anchor` 0 is the panel's top left corner. Note the order: y comes before x.
  Status (*SetOrigin)(InputPanelProtocol* self, uint32_t anchor, uint32_t y, uint32_t x);
  Status (*GetOrigin)(InputPanelProtocol* self, uint32_t anchor, uint32_t* y, uint32_t* x);
  // Null takes the pointer back.
  Status (*LendPointer)(InputPanelProtocol* self, PointerDeviceProtocol* pointer);
  bool active;  // the panel is shown
  Status (*Stop)(InputPanelProtocol* self);
  // (null, false) takes the display back.
  Status (*LendDisplay)(InputPanelProtocol* self, efi::GraphicsOutputProtocol* display, bool lent);
  void* reserved15;
  // Fills `*pixels` (width x height 32-bit pixels), or replaces it with a pool buffer of its own.
  Status (*GetImage)(InputPanelProtocol* self, uint32_t** pixels);
};
static_assert(offsetof(InputPanelProtocol, Show) == 24);
static_assert(offsetof(InputPanelProtocol, SetMode) == 56);
static_assert(offsetof(InputPanelProtocol, active) == 96);
static_assert(offsetof(InputPanelProtocol, LendDisplay) == 112);
static_assert(offsetof(InputPanelProtocol, GetImage) == 128);
