/*
 * Keeps simulated ports, memory, MSRs and CPUID leaves in the maps behind fake::The(), where a
 * test can preset and inspect them. Reads go through the map's operator[], so an untouched
 * register yields 0 and gains an entry. Port and memory writes store first, then log, then call
 * the hook, which may therefore replace the value just stored.
 */
#include "platform/debug.h"
#include "tests/firmware/service.h"

namespace hardware {
namespace {

// A 1 GHz counter. Reading it takes a microsecond, so that a loop on it alone comes to an end.
constexpr uint64_t kTscTicksPerClockUnit = 100;
constexpr uint64_t kTscReadTime = 10;

fake::Hardware& State() { return fake::The().hardware; }

// Stores the low byte first: 0x11223344 with width 4 at 0x1000 puts 0x44 at 0x1000 and 0x11 at
// 0x1003, but is logged as one write.
void WriteMemory(uint64_t address, uint32_t value, size_t width) {
  for (size_t i = 0; i < width; ++i) State().memory[address + i] = value >> (8 * i);
  State().memory_writes.push_back({address, value});
  if (State().on_memory_write) State().on_memory_write(address, value);
}

}  // namespace

uint8_t InPort8(uint16_t port) { return State().ports[port]; }

void OutPort8(uint16_t port, uint8_t value) {
  State().ports[port] = value;
  State().port_writes.push_back({port, value});
  if (State().on_port_write) State().on_port_write(port, value);
}

uint8_t ReadMmio8(uint64_t address) { return State().memory[address]; }

uint32_t ReadMmio32(uint64_t address) {
  uint32_t value = 0;
  for (uint8_t& byte : AsMutableBytes(value)) byte = ReadMmio8(address++);
  return value;
}

void WriteMmio8(uint64_t address, uint8_t value) { WriteMemory(address, value, sizeof(value)); }
void WriteMmio32(uint64_t address, uint32_t value) { WriteMemory(address, value, sizeof(value)); }

uint64_t ReadMsr(uint32_t index) { return State().msrs[index]; }

void WriteMsr(uint32_t index, uint64_t value) {
  State().msrs[index] = value;
  State().msr_writes.push_back({index, value});
}

CpuidResult Cpuid(uint32_t leaf) { return State().cpuid[leaf]; }

uint64_t ReadTsc() {
  fake::The().clock.Advance(kTscReadTime);
  return fake::The().clock.Now() * kTscTicksPerClockUnit;
}

void Halt() {
  // Set before StopTask, which does not come back when a task is running; the panic is for a halt
  // with no task to stop.
  State().halted = true;
  fake::The().clock.StopTask();
  Panic("halted outside a task");
}

}  // namespace hardware
