// The board's fan controller with its register reads failing, for as long as this lives.
#pragma once

#include "platform/protocol.h"
#include "platform/protocols/platform_sensors.h"

class FailingFanRegisterReads {
 public:
  FailingFanRegisterReads()
      : access_(*LocateProtocol<FanRegisterAccessProtocol>()), read_(access_.Read) {
    access_.Read = [](uint8_t, uint8_t, uint8_t*) { return Status::DeviceError; };
  }
  FailingFanRegisterReads(const FailingFanRegisterReads&) = delete;
  ~FailingFanRegisterReads() { access_.Read = read_; }

 private:
  FanRegisterAccessProtocol& access_;
  decltype(FanRegisterAccessProtocol::Read) read_;
};
