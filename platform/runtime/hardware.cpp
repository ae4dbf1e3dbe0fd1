#include "platform/hardware.h"

namespace hardware {

uint8_t InPort8(uint16_t port) {
  uint8_t value;
  asm volatile("inb %1, %0" : "=a"(value) : "Nd"(port));
  return value;
}

void OutPort8(uint16_t port, uint8_t value) {
  asm volatile("outb %0, %1" : : "a"(value), "Nd"(port));
}

uint8_t ReadMmio8(uint64_t address) { return *reinterpret_cast<volatile uint8_t*>(address); }
uint32_t ReadMmio32(uint64_t address) { return *reinterpret_cast<volatile uint32_t*>(address); }

void WriteMmio8(uint64_t address, uint8_t value) {
  *reinterpret_cast<volatile uint8_t*>(address) = value;
}

void WriteMmio32(uint64_t address, uint32_t value) {
  *reinterpret_cast<volatile uint32_t*>(address) = value;
}

uint64_t ReadMsr(uint32_t index) {
  uint32_t low;
  uint32_t high;
  asm volatile("rdmsr" : "=a"(low), "=d"(high) : "c"(index));
  return uint64_t{high} << 32 | low;
}

void WriteMsr(uint32_t index, uint64_t value) {
  asm volatile("wrmsr"
               :
               : "c"(index), "a"(static_cast<uint32_t>(value)),
                 "d"(static_cast<uint32_t>(value >> 32)));
}

CpuidResult Cpuid(uint32_t leaf) {
  CpuidResult r;
  asm volatile("cpuid" : "=a"(r.eax), "=b"(r.ebx), "=c"(r.ecx), "=d"(r.edx) : "a"(leaf), "c"(0));
  return r;
}

uint64_t ReadTsc() { return __builtin_ia32_rdtsc(); }

void Halt() {
  for (;;) asm volatile("hlt");
}

}  // namespace hardware
