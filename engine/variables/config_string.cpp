#include "engine/variables/config_string.h"

#include <algorithm>

#include "platform/byte_reader.h"
#include "platform/byte_writer.h"
#include "platform/format.h"
#include "platform/text.h"

namespace engine {
namespace {

constexpr size_t kDigitsPerCharacter = 4;
constexpr size_t kWidestNumber = sizeof(uint64_t);
constexpr size_t kLargestVarStore = 0x10000;
constexpr StringView kLowerDigits = u"0123456789abcdef";
constexpr StringView kUpperDigits = u"0123456789ABCDEF";

void AppendByte(String& text, uint8_t byte, StringView digits) {
  text += digits[byte >> 4];
  text += digits[byte & 0xF];
}

String EncodeConfigBytes(Bytes bytes) {
  String text;
  text.reserve(bytes.size() * 2);
  for (uint8_t byte : bytes) AppendByte(text, byte, kLowerDigits);
  return text;
}

String EncodeCharacters(StringView characters, StringView digits) {
  String text;
  for (char16_t character : characters) {
    AppendByte(text, character >> 8, digits);
    AppendByte(text, character & 0xFF, digits);
  }
  return text;
}

bool IsHexText(StringView text) {
  return std::ranges::all_of(text, [](char16_t c) { return HexDigitValue(c).has_value(); });
}

// Takes the leading "key=digits" field, with the "&" behind it, off the text.
Result<StringView> TakeField(StringView& text, StringView key) {
  const StringView field = text.substr(0, text.find(u'&'));
  if (!field.starts_with(key)) return Status::InvalidParameter;
  text.remove_prefix(std::min(field.size() + 1, text.size()));
  const StringView digits = field.substr(key.size());
  if (digits.empty() || !IsHexText(digits)) return Status::InvalidParameter;
  return digits;
}

Result<size_t> TakeNumber(StringView& text, StringView key, size_t limit) {
  const auto number = ParseUnsigned(TRY(TakeField(text, key)), 16);
  if (!number || *number > limit) return Status::InvalidParameter;
  return *number;
}

// The first configuration of a reply, from the "&" behind its header. Any others hold defaults.
Result<StringView> ReplyBody(StringView reply) {
  if (!reply.starts_with(u"GUID=")) return Status::NotFound;
  reply = reply.substr(0, reply.find(u"&GUID="));
  size_t position = 0;
  for (StringView mark : {u"&NAME=", u"&PATH=", u"&"}) {
    position = reply.find(mark, position + 1);
    if (position == StringView::npos) return Status::NotFound;
  }
  return reply.substr(position);
}

ByteVector ParseCharacters(StringView digits) {
  ByteWriter characters;
  for (; digits.size() >= kDigitsPerCharacter; digits.remove_prefix(kDigitsPerCharacter))
    characters.WriteBytes(ParseConfigValue(digits.substr(0, kDigitsPerCharacter)));
  return characters.Take();
}

}  // namespace

String BuildConfigHeader(const Guid& guid, StringView name, Bytes device_path) {
  return u"GUID=" + EncodeConfigBytes(AsBytes(guid)) + u"&NAME=" +
         EncodeCharacters(name, kLowerDigits) + u"&PATH=" + EncodeConfigBytes(device_path);
}

void AppendOffsetWidth(String& request, size_t offset, size_t width) {
  request += Format(u"&OFFSET=%x&WIDTH=%x", offset, width);
}

String BytesToHexString(Bytes bytes) {
  // A driver's store may be tens of kilobytes, and its text twice as many characters.
  String text(bytes.size() * 2, u'0');
  for (size_t i = 0; i < bytes.size(); ++i) {
    const uint8_t byte = bytes[bytes.size() - 1 - i];
    text[2 * i] = kUpperDigits[byte >> 4];
    text[2 * i + 1] = kUpperDigits[byte & 0xF];
  }
  return text;
}

String EncodeConfigValue(Bytes value) {
  if (value.size() <= kWidestNumber) return BytesToHexString(value);
  return EncodeCharacters(Ucs2Field(value), kUpperDigits);
}

ByteVector ParseConfigValue(StringView text) {
  size_t digits = 0;
  while (digits < text.size() && HexDigitValue(text[digits])) ++digits;
  // The last digit is the low half of the first byte: the pairs are read from the end.
  ByteVector bytes((digits + 1) / 2);
  for (size_t pair = 0; 2 * pair + 1 < digits; ++pair) {
    const size_t low = digits - 1 - 2 * pair;
    bytes[pair] =
        static_cast<uint8_t>(*HexDigitValue(text[low]) | *HexDigitValue(text[low - 1]) << 4);
  }
  if (digits % 2 != 0) bytes.back() = *HexDigitValue(text[0]);
  return bytes;
}

Result<std::vector<ConfigBlock>> ParseConfigBlocks(StringView text, size_t limit) {
  if (text.starts_with(u'&')) text.remove_prefix(1);
  std::vector<ConfigBlock> blocks;
  do {
    const size_t offset = TRY(TakeNumber(text, u"OFFSET=", limit));
    const size_t width = TRY(TakeNumber(text, u"WIDTH=", limit - offset));
    ByteVector value = ParseConfigValue(TRY(TakeField(text, u"VALUE=")));
    value.resize(width);
    blocks.push_back({offset, std::move(value)});
  } while (!text.empty() && !text.starts_with(u"GUID="));
  return blocks;
}

Result<ByteVector> ParseBufferReply(StringView reply, size_t offset, size_t width) {
  const auto blocks = ParseConfigBlocks(TRY(ReplyBody(reply)), kLargestVarStore);
  if (!blocks) return Status::NotFound;

  // A driver may answer in pieces, or with more than it was asked for.
  ByteVector value(width);
  bool answered = false;
  for (const ConfigBlock& block : *blocks) {
    const size_t first = std::max(offset, block.offset);
    const size_t end = std::min(offset + width, block.offset + block.value.size());
    if (first >= end) continue;
    std::copy_n(&block.value[first - block.offset], end - first, &value[first - offset]);
    answered = true;
  }
  if (!answered) return Status::NotFound;
  return value;
}

Result<ByteVector> ParseNameValueReply(StringView reply, StringView name, size_t width) {
  const StringView body = TRY(ReplyBody(reply));
  const String key = Format(u"&%s=", name);
  const size_t position = body.find(key);
  if (position == StringView::npos) return Status::NotFound;
  StringView digits = body.substr(position + key.size());
  digits = digits.substr(0, digits.find(u'&'));
  if (!IsHexText(digits)) return Status::NotFound;

  ByteVector value = width <= kWidestNumber ? ParseConfigValue(digits) : ParseCharacters(digits);
  value.resize(width);
  return value;
}

}  // namespace engine
