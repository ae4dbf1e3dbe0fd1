#include "platform/format.h"

#include <algorithm>

#include "platform/text.h"

class Formatter {
 public:
  Formatter(StringView format, FormatArguments arguments)
      : format_(format), arguments_(arguments.begin(), arguments.size()) {}

  String Run() && {
    while (!format_.empty()) {
      if (Accept(u'%'))
        Convert();
      else
        out_ += Next();
    }
    return std::move(out_);
  }

 private:
  using Kind = FormatArgument::Kind;

  // A format can come from another driver's strings.
  static constexpr uint64_t kMaxWidth = 1024;

  char16_t Next() {
    const char16_t character = format_.front();
    format_.remove_prefix(1);
    return character;
  }

  bool Accept(char16_t character) { return format_.starts_with(character) && Next(); }

  FormatArgument NextArgument() {
    if (arguments_.empty()) return u"";
    return std::exchange(arguments_, arguments_.subspan(1)).front();
  }

  static bool IsNumber(const FormatArgument& argument) {
    return argument.kind_ == Kind::Signed || argument.kind_ == Kind::Unsigned;
  }

  uint64_t ReadWidth() {
    if (Accept(u'*')) {
      const FormatArgument argument = NextArgument();
      return IsNumber(argument) ? std::min(argument.number_, kMaxWidth) : 0;
    }
    uint64_t width = 0;
    while (!format_.empty() && IsDigit(format_.front()))
      width = std::min(width * 10 + (Next() - u'0'), kMaxWidth);
    return width;
  }

  void Convert() {
    const bool zero_padded = Accept(u'0');
    const size_t width = ReadWidth();
    while (Accept(u'l')) {
    }
    if (format_.empty()) return;

    const char16_t conversion = Next();
    if (!StringView{u"sSacdiuxXgGr"}.contains(conversion)) {
      out_ += conversion;
      return;
    }
    const FormatArgument argument = NextArgument();
    String text = Text(argument, conversion);
    if (text.size() < width) {
      const bool zeros = zero_padded && IsNumber(argument);
      text.insert(zeros && text.starts_with(u'-') ? 1 : 0, width - text.size(),
                  zeros ? u'0' : u' ');
    }
    out_ += text;
  }

  static String Text(const FormatArgument& argument, char16_t conversion) {
    switch (argument.kind_) {
      case Kind::Wide: return {argument.wide_, argument.size_};
      case Kind::Narrow: return Widen({argument.narrow_, argument.size_});
      case Kind::Guid: return GuidText(*argument.guid_, conversion == u'G');
      default: return NumberText(argument, conversion);
    }
  }

  static String NumberText(const FormatArgument& argument, char16_t conversion) {
    const uint64_t value = argument.number_;
    const uint64_t own_bits = value & (UINT64_MAX >> (64 - 8 * argument.size_));
    switch (conversion) {
      case u'c': return String(1, static_cast<char16_t>(own_bits));
      case u'x': return Digits(own_bits, 16);
      case u'X': return ToUpper(Digits(own_bits, 16));
      case u'r': return StatusText(Status{value});
      default: break;
    }
    const bool negative = argument.kind_ == Kind::Signed && static_cast<int64_t>(value) < 0;
    return negative ? u'-' + Digits(0 - value, 10) : Digits(value, 10);
  }

  static String Digits(uint64_t value, unsigned base) {
    char16_t digits[20];
    char16_t* first = std::end(digits);
    do {
      *--first = u"0123456789abcdef"[value % base];
      value /= base;
    } while (value != 0);
    return {first, std::end(digits)};
  }

  static String StatusText(Status status) {
    const std::string_view name = StatusName(status);
    return name.empty() ? Format(u"Status Code(%X)", status) : Widen(name);
  }

  static String GuidText(const Guid& guid, bool upper_case) {
    const uint8_t* tail = guid.data4;
    const String text =
        Format(u"%08x-%04x-%04x-%02x%02x-%02x%02x%02x%02x%02x%02x", +guid.data1, +guid.data2,
               +guid.data3, tail[0], tail[1], tail[2], tail[3], tail[4], tail[5], tail[6], tail[7]);
    return upper_case ? ToUpper(text) : text;
  }

  StringView format_;
  std::span<const FormatArgument> arguments_;
  String out_;
};

String FormatList(StringView format, FormatArguments arguments) {
  return Formatter{format, arguments}.Run();
}

std::string FormatList(std::string_view format, FormatArguments arguments) {
  return Narrow(FormatList(Widen(format), arguments));
}
