// What the parser has to know about the world outside the package.
#pragma once

#include <functional>
#include <optional>

#include "platform/base.h"
#include "platform/efi/hii.h"

namespace engine {

struct ParseContext {
  efi::HiiHandle handle = nullptr;
  // A string of the handle's package list: the name of a value, or a text default.
  std::function<Result<String>(StringId)> read_string;

  // The form set's GUID is that of a prebuilt page: it is the board's own, not a driver's.
  bool is_prebuilt = false;
  bool in_send_form = false;
  std::optional<Guid> send_form_guid;
};

}  // namespace engine
