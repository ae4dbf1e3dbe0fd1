#include "frontend/pointer_device.h"

#include "toolkit/core/loop/application.h"

namespace frontend {

PointerDeviceProtocol* PointerDevice() {
  const toolkit::CPointerDevice* device = toolkit::GetApplication().pointer_device();
  return device ? &device->protocol() : nullptr;
}

bool IsPointerBusy() {
  PointerDeviceProtocol* pointer = PointerDevice();
  return pointer && pointer->IsBusy(pointer);
}

}  // namespace frontend
