// A text of a screen, looked up each time it is shown so that it follows the language.
#pragma once

#include <concepts>
#include <functional>
#include <utility>

#include "platform/base.h"
#include "platform/efi/hii.h"

namespace frontend {

class Text {
 public:
  Text(StringId id);  // One of the driver's own strings.
  Text(efi::HiiHandle handle, StringId id);
  Text(String text);
  Text(const char16_t* text) : Text(String{text}) {}
  // For a text that changes: the element shows the new one after its next update.
  template <std::invocable Source>
  Text(Source source) : source_(std::move(source)) {}

  String Get() const { return source_(); }

 private:
  std::function<String()> source_;
};

// Sets the text, cut to 1023 characters, under that id in every language of the package list.
Status SetHiiStringAllLanguages(efi::HiiHandle handle, StringId id, StringView text);

}  // namespace frontend
