#pragma once

#include <functional>
#include <map>

#include "platform/base.h"
#include "platform/hardware.h"

namespace fake {

// Behind the hardware seam: plain registers that read 0 until written, and a log of the writes.
struct Hardware {
  struct Write {
    uint64_t address;
    uint64_t value;

    bool operator==(const Write&) const = default;
  };

  std::map<uint16_t, uint8_t> ports;
  std::map<uint64_t, uint8_t> memory;
  std::map<uint32_t, uint64_t> msrs;
  std::map<uint32_t, hardware::CpuidResult> cpuid;

  std::vector<Write> port_writes;
  std::vector<Write> memory_writes;
  std::vector<Write> msr_writes;

  // For registers that do more than store; called after the write.
  std::function<void(uint16_t port, uint8_t value)> on_port_write;
  std::function<void(uint64_t address, uint32_t value)> on_memory_write;

  // A halt stops the clock's task for good.
  bool halted = false;
};

}  // namespace fake
