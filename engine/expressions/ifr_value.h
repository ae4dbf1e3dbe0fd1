// The operands and results of IFR expressions.
#pragma once

#include <compare>
#include <cstdint>

#include "platform/base.h"
#include "platform/efi/ifr.h"

namespace engine {

// A string carries its text, so that evaluating adds nothing to the HII database.
struct IfrValue {
  static IfrValue Number(uint64_t number, ifr::ValueType type = ifr::ValueType::Uint64) {
    return {type, number, {}};
  }
  static IfrValue Boolean(bool value) { return Number(value, ifr::ValueType::Boolean); }
  static IfrValue Text(String text) { return {ifr::ValueType::String, 0, std::move(text)}; }

  bool IsInteger() const { return type <= ifr::ValueType::Uint64; }
  bool IsBoolean() const { return type == ifr::ValueType::Boolean; }
  // Integers, booleans, times and dates: all that has a `number`.
  bool IsNumeric() const { return type < ifr::ValueType::String; }
  bool IsText() const { return type == ifr::ValueType::String; }
  bool IsDefined() const { return type <= ifr::ValueType::String; }
  bool IsTrue() const { return IsNumeric() && number != 0; }

  bool operator==(const IfrValue&) const = default;

  ifr::ValueType type = ifr::ValueType::Undefined;
  uint64_t number = 0;
  String text;
};

// Numbers compare by the sign of their 64-bit difference, texts by code unit. Any other pair is
// InvalidParameter.
Result<std::strong_ordering> CompareIfrValues(const IfrValue& left, const IfrValue& right);

}  // namespace engine
