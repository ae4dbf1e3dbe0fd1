// Diagnostics and progress. Both leave as status codes; the platform decides where they end up.
#pragma once

#include "platform/efi/status_code.h"
#include "platform/format.h"

// Fails when the platform has no status-code service.
Status ReportStatusCodeValue(efi::StatusCodeType type, uint32_t value);

enum class DebugLevel { Info, Error };

// One line as it stands; a line end is added when the text has none. Fails when the firmware did
// not take it.
Status DebugText(DebugLevel level, std::string_view text);

// One line; a line end is added when the text has none.
void DebugLine(DebugLevel level, std::string_view format, FormatArguments arguments);

template <class... Arguments>
void DebugPrint(std::string_view format, const Arguments&... arguments) {
  DebugLine(DebugLevel::Info, format, {FormatArgument{arguments}...});
}

template <class... Arguments>
void DebugError(std::string_view format, const Arguments&... arguments) {
  DebugLine(DebugLevel::Error, format, {FormatArgument{arguments}...});
}

// For a step that the caller goes on without: a failure is reported, after what it cost.
void ReportIfFailed(Status status, std::string_view what);
template <class T>
void ReportIfFailed(const Result<T>& result, std::string_view what) {
  if (!result) ReportIfFailed(result.error(), what);
}

// For a broken invariant, never for bad input: reports the reason and stops the machine.
[[noreturn]] void Panic(const char* reason);
