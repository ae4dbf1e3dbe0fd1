#include "toolkit/core/input/pointer_device.h"

#include "toolkit/core/input/input_panel.h"

namespace toolkit {

CPointerDevice::CPointerDevice(PointerDeviceProtocol& protocol)
    : protocol_(&protocol), last_(ReadPosition().value_or(PointerRecord{})) {
  // A device that does not answer yet is taken to have no button down.
  if (Failed(protocol_->GetState(protocol_, &last_.state))) last_.state = PointerState::None;
}

std::optional<PointerRecord> CPointerDevice::PollPointerDevice() {
  // A device that did not answer has nothing new to tell: not a jump to the corner, not a release.
  std::optional<PointerRecord> report = ReadPosition();
  if (!report) return std::nullopt;
  if (!IsOverInputPanel(report->x, report->y)) {
    if (Failed(protocol_->GetState(protocol_, &report->state))) return std::nullopt;
    if (*report == last_) return std::nullopt;
  }
  last_ = *report;
  return report;
}

std::optional<PointerRecord> CPointerDevice::ReadPosition() {
  PointerRecord report;
  int32_t z = 0;
  if (Failed(protocol_->Update(protocol_))) return std::nullopt;
  if (Failed(protocol_->GetPosition(protocol_, &report.x, &report.y, &z))) return std::nullopt;
  return report;
}

}  // namespace toolkit
