#include "toolkit/core/input/pointer_device.h"

#include "toolkit/core/input/input_panel.h"

namespace toolkit {

CPointerDevice::CPointerDevice(PointerDeviceProtocol& protocol)
    : protocol_(&protocol), last_(ReadPosition()) {
  protocol_->GetState(protocol_, &last_.state);
}

std::optional<PointerRecord> CPointerDevice::PollPointerDevice() {
  PointerRecord report = ReadPosition();
  if (!IsOverInputPanel(report.x, report.y)) {
    protocol_->GetState(protocol_, &report.state);
    if (report == last_) return std::nullopt;
  }
  last_ = report;
  return report;
}

PointerRecord CPointerDevice::ReadPosition() {
  PointerRecord report;
  int32_t z = 0;
  protocol_->Update(protocol_);
  protocol_->GetPosition(protocol_, &report.x, &report.y, &z);
  return report;
}

}  // namespace toolkit
