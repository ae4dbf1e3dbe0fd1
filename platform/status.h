// EFI_STATUS, and the way failures travel: Result<T> and TRY.
#pragma once

#include <concepts>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>

inline constexpr uint64_t kStatusErrorBit = uint64_t{1} << 63;

enum class [[nodiscard]] Status : uint64_t {
  Success = 0,

  WarnUnknownGlyph = 1,
  WarnDeleteFailure,
  WarnWriteFailure,
  WarnBufferTooSmall,

  LoadError = kStatusErrorBit | 1,
  InvalidParameter,
  Unsupported,
  BadBufferSize,
  BufferTooSmall,
  NotReady,
  DeviceError,
  WriteProtected,
  OutOfResources,
  VolumeCorrupted,
  VolumeFull,
  NoMedia,
  MediaChanged,
  NotFound,
  AccessDenied,
  NoResponse,
  NoMapping,
  Timeout,
  NotStarted,
  AlreadyStarted,
  Aborted,
  IcmpError,
  TftpError,
  ProtocolError,
  IncompatibleVersion,
  SecurityViolation,
  CrcError,
  EndOfMedia,
  EndOfFile = kStatusErrorBit | 31,
  InvalidLanguage,
  CompromisedData,

  // Of the network stack.
  ConnectionFin = kStatusErrorBit | 104,
  ConnectionReset,
  ConnectionRefused,
};

// Warnings are not failures.
constexpr bool Failed(Status status) { return (std::to_underlying(status) & kStatusErrorBit) != 0; }
constexpr bool Succeeded(Status status) { return !Failed(status); }

// "EFI_NOT_FOUND" and the like; empty for a status without a name.
std::string_view StatusName(Status status);

// A value, or the failure that kept it from being made.
template <class T>
class [[nodiscard]] Result {
 public:
  constexpr Result(Status failure) : status_(failure) {}

  template <class U = T>
    requires(std::convertible_to<U, T> && !std::same_as<std::remove_cvref_t<U>, Result> &&
             !std::same_as<std::remove_cvref_t<U>, Status>)
  constexpr Result(U&& value) : value_(std::in_place, std::forward<U>(value)) {}

  constexpr bool has_value() const { return value_.has_value(); }
  constexpr explicit operator bool() const { return has_value(); }

  // Status::Success when there is a value.
  constexpr Status error() const { return status_; }

  constexpr T& operator*() & { return *value_; }
  constexpr const T& operator*() const& { return *value_; }
  constexpr T operator*() && { return std::move(*value_); }
  constexpr T* operator->() { return &*value_; }
  constexpr const T* operator->() const { return &*value_; }

  constexpr T value_or(T other) const& { return value_.value_or(std::move(other)); }
  constexpr T value_or(T other) && { return std::move(value_).value_or(std::move(other)); }

 private:
  std::optional<T> value_;
  Status status_ = Status::Success;
};

namespace try_detail {

constexpr bool IsFailure(Status status) { return Failed(status); }
constexpr Status FailureOf(Status status) { return status; }
constexpr void Unwrap(Status) {}

template <class T>
constexpr bool IsFailure(const Result<T>& result) {
  return !result;
}
template <class T>
constexpr Status FailureOf(const Result<T>& result) {
  return result.error();
}
template <class T>
constexpr T Unwrap(Result<T>&& result) {
  return *std::move(result);
}

}  // namespace try_detail

// Returns the failure of a Status or a Result from the enclosing function; else yields the value.
#define TRY(...)                                                                 \
  ({                                                                             \
    auto tried_ = (__VA_ARGS__);                                                 \
    if (::try_detail::IsFailure(tried_)) return ::try_detail::FailureOf(tried_); \
    ::try_detail::Unwrap(std::move(tried_));                                     \
  })
