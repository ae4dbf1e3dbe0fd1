// The vocabulary that every layer speaks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/guid.h"
#include "platform/status.h"

using Bytes = std::span<const uint8_t>;
using MutableBytes = std::span<uint8_t>;
using ByteVector = std::vector<uint8_t>;

// UCS-2, as all firmware text is.
using String = std::u16string;
using StringView = std::u16string_view;

// A type whose bytes are its value. Views are kept out: their bytes are an address.
template <class T>
concept Plain = std::is_trivially_copyable_v<T> && !requires { typename T::traits_type; } &&
                !requires { typename T::element_type; };

template <Plain T>
Bytes AsBytes(const T& object) {
  return {reinterpret_cast<const uint8_t*>(&object), sizeof(T)};
}

template <Plain T>
MutableBytes AsMutableBytes(T& object) {
  return {reinterpret_cast<uint8_t*>(&object), sizeof(T)};
}

// The bytes of the elements of a vector, span or text (without a terminator).
template <class Container>
Bytes ElementBytes(const Container& elements) {
  return {reinterpret_cast<const uint8_t*>(elements.data()),
          elements.size() * sizeof(*elements.data())};
}

inline ByteVector ToVector(Bytes bytes) { return {bytes.begin(), bytes.end()}; }

template <std::unsigned_integral T>
constexpr T AlignUp(T value, std::type_identity_t<T> alignment) {
  return (value + alignment - 1) / alignment * alignment;
}

// Gives a scoped enumeration of bit flags its operators. Use it in the enumeration's namespace.
// E names a type, which parentheses would turn into a cast.
// NOLINTBEGIN(bugprone-macro-parentheses)
#define DEFINE_FLAG_OPERATORS(E)                                                               \
  constexpr E operator|(E a, E b) { return E(std::to_underlying(a) | std::to_underlying(b)); } \
  constexpr E operator&(E a, E b) { return E(std::to_underlying(a) & std::to_underlying(b)); } \
  constexpr E operator~(E a) { return E(~std::to_underlying(a)); }                             \
  constexpr E& operator|=(E& a, E b) { return a = a | b; }                                     \
  constexpr E& operator&=(E& a, E b) { return a = a & b; }                                     \
  static_assert(std::is_enum_v<E>)
// NOLINTEND(bugprone-macro-parentheses)

// Whether any bit of `flag` is set in `flags`.
template <class E>
  requires std::is_enum_v<E>
constexpr bool HasFlag(E flags, E flag) {
  return (std::to_underlying(flags) & std::to_underlying(flag)) != 0;
}

// Runs a function when the scope is left.
template <class Function>
class [[nodiscard]] ScopeExit {
 public:
  explicit ScopeExit(Function function) : function_(std::move(function)) {}
  ScopeExit(const ScopeExit&) = delete;
  ~ScopeExit() {
    if (armed_) function_();
  }

  void Cancel() { armed_ = false; }

 private:
  Function function_;
  bool armed_ = true;
};

// Gives a variable a value until the scope is left.
template <class T>
class [[nodiscard]] ScopedValue {
 public:
  ScopedValue(T& variable, std::type_identity_t<T> value)
      : variable_(variable), saved_(std::exchange(variable, std::move(value))) {}
  ScopedValue(const ScopedValue&) = delete;
  ~ScopedValue() { variable_ = std::move(saved_); }

 private:
  T& variable_;
  T saved_;
};
