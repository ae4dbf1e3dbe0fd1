// The UEFI configuration-string language: requests for a driver's varstore, and its replies.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/base.h"

namespace engine {

// "GUID=...&NAME=...&PATH=..."
String BuildConfigHeader(const Guid& guid, StringView name, Bytes device_path);
void AppendOffsetWidth(String& request, size_t offset, size_t width);

// The bytes as one little-endian number, in upper-case digits.
String BytesToHexString(Bytes bytes);
// A name/value store's value: a number up to 8 bytes, UCS-2 text beyond.
String EncodeConfigValue(Bytes value);
// The leading hexadecimal digits as one little-endian number.
ByteVector ParseConfigValue(StringView text);

// One "OFFSET=..&WIDTH=..&VALUE=.." element.
struct ConfigBlock {
  size_t offset = 0;
  ByteVector value;  // As long as the width.
};

// Every element of a configuration without its header, up to a following configuration's header.
// Fails when an element is malformed or reaches past `limit` bytes.
Result<std::vector<ConfigBlock>> ParseConfigBlocks(StringView text, size_t limit);

// The `width` bytes that a reply gives for a request at `offset`. NotFound when it is malformed.
Result<ByteVector> ParseBufferReply(StringView reply, size_t offset, size_t width);
Result<ByteVector> ParseNameValueReply(StringView reply, StringView name, size_t width);

}  // namespace engine
