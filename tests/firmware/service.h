// For the files that implement the fake's services.
#pragma once

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/firmware.h"
#include "platform/pool.h"
#include "platform/protocol.h"
#include "tests/firmware/firmware.h"

namespace fake {

inline Firmware& The() { return Firmware::Get(); }

// Counts a call of a service, and gives the failure that the test has planted for it.
inline Status Called(const char* service) { return The().faults.Call(service); }

// For a step of the fake's own making, whose failure is a fault of the test itself: it stops the
// run.
inline void Must(Status status, const char* what) {
  if (Failed(status)) {
    std::fprintf(stderr, "fake firmware: %s: %s\n", what, std::string{StatusName(status)}.c_str());
    std::abort();
  }
}

// The usual way to fill a caller's buffer: the size is always told.
inline Status CopyOut(Bytes data, size_t* size, void* buffer) {
  if (std::exchange(*size, data.size()) < data.size()) return Status::BufferTooSmall;
  std::ranges::copy(data, static_cast<uint8_t*>(buffer));
  return Status::Success;
}

// The usual way to return a new buffer.
template <class T>
Status PoolOut(Bytes data, T** buffer) {
  *buffer = reinterpret_cast<T*>(CopyToPool(data).release());
  return *buffer ? Status::Success : Status::OutOfResources;
}

// With its terminator.
template <class Character>
Bytes TerminatedBytes(const std::basic_string<Character>& text) {
  return ElementBytes(std::span{text.c_str(), text.size() + 1});
}

}  // namespace fake
