/*
 * Decodes numbers and text from raw fields; the reader's string methods find the text first, then
 * step over it and its terminator.
 */
#include "platform/byte_reader.h"

#include <algorithm>

Result<uint64_t> ByteReader::ReadUnsigned(size_t width) {
  if (width > sizeof(uint64_t)) return Status::InvalidParameter;
  return LoadUnsigned(TRY(Take(width)));
}

Result<String> ByteReader::ReadUcs2String() {
  String text = Ucs2Field(Rest());
  // Fails for an unterminated text, which `Ucs2Field` accepts: "AB" in four bytes needs six here.
  TRY(Skip((text.size() + 1) * sizeof(char16_t)));
  return text;
}

Result<std::string_view> ByteReader::ReadAsciiString() {
  const std::string_view text = AsciiField(Rest());
  TRY(Skip(text.size() + 1));
  return text;
}

uint64_t LoadUnsigned(Bytes field) {
  uint64_t value = 0;
  // The bytes not copied stay zero: 01 02 gives 0x0201.
  std::copy_n(field.begin(), std::min(field.size(), sizeof(value)), AsMutableBytes(value).begin());
  return value;
}

String Ucs2Field(Bytes field) {
  // An odd last byte cannot be read as a character and ends the text.
  size_t length = 0;
  while (ReadAt<char16_t>(field, length * sizeof(char16_t)).value_or(0) != 0) ++length;
  String text(length, u'\0');
  std::copy_n(field.begin(), length * sizeof(char16_t), reinterpret_cast<uint8_t*>(text.data()));
  return text;
}

std::string_view AsciiField(Bytes field) {
  const std::string_view text{reinterpret_cast<const char*>(field.data()), field.size()};
  return text.substr(0, text.find('\0'));
}
