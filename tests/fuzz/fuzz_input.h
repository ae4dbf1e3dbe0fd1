// What the fuzz targets share: the fuzzer's bytes seen as the kinds of input the parsers take.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/base.h"

namespace fuzz {

inline Bytes AsInput(const uint8_t* data, size_t size) { return {data, size}; }

inline std::string_view AsText(Bytes input) {
  return {reinterpret_cast<const char*>(input.data()), input.size()};
}

// Takes a small number from the front of the input, for the arguments that go with the bytes.
template <class T>
T TakeNumber(Bytes& input) {
  T value{};
  for (size_t i = 0; i < sizeof(T) && !input.empty(); ++i) {
    value = static_cast<T>(value | T(input.front()) << (8 * i));
    input = input.subspan(1);
  }
  return value;
}

}  // namespace fuzz
