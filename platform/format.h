// The one formatter. Its formats are the firmware's, since they also come from HII strings:
//
//   %[0][width or *][l]conversion
//   s S a   a text, wide or narrow      d i u   decimal         g G   a GUID
//   c       a character                 x X     hexadecimal     r     a status
//
// Each argument brings its own type, width and sign, so "l" changes nothing and a wrong or missing
// argument cannot read memory. An unknown conversion gives its own character.
#pragma once

#include "platform/base.h"

class FormatArgument {
 public:
  template <std::integral T>
  FormatArgument(T value)
      : kind_(std::is_signed_v<T> ? Kind::Signed : Kind::Unsigned),
        size_(sizeof(T)),
        number_(static_cast<uint64_t>(value)) {}

  template <class E>
    requires std::is_enum_v<E>
  FormatArgument(E value) : FormatArgument(std::to_underlying(value)) {}

  FormatArgument(StringView text) : kind_(Kind::Wide), size_(text.size()), wide_(text.data()) {}
  FormatArgument(const String& text) : FormatArgument(StringView{text}) {}
  FormatArgument(const char16_t* text) : FormatArgument(StringView{text ? text : u""}) {}
  FormatArgument(std::string_view text)
      : kind_(Kind::Narrow), size_(text.size()), narrow_(text.data()) {}
  FormatArgument(const std::string& text) : FormatArgument(std::string_view{text}) {}
  FormatArgument(const char* text) : FormatArgument(std::string_view{text ? text : ""}) {}
  FormatArgument(const Guid& guid) : kind_(Kind::Guid), guid_(&guid) {}

 private:
  friend class Formatter;

  enum class Kind : uint8_t { Signed, Unsigned, Wide, Narrow, Guid };

  Kind kind_;
  size_t size_ = 0;  // Bytes of a number, characters of a text.
  union {
    uint64_t number_;
    const char16_t* wide_;
    const char* narrow_;
    const Guid* guid_;
  };
};

using FormatArguments = std::initializer_list<FormatArgument>;

String FormatList(StringView format, FormatArguments arguments);
std::string FormatList(std::string_view format, FormatArguments arguments);

template <class... Arguments>
String Format(StringView format, const Arguments&... arguments) {
  return FormatList(format, {FormatArgument{arguments}...});
}

template <class... Arguments>
std::string Format(std::string_view format, const Arguments&... arguments) {
  return FormatList(format, {FormatArgument{arguments}...});
}
