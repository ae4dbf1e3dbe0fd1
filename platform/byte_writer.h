#pragma once

#include <algorithm>
#include <bit>

#include "platform/base.h"

// Builds a record, file or packet, field by field.
class ByteWriter {
 public:
  ByteWriter& WriteBytes(Bytes bytes) {
    data_.insert(data_.end(), bytes.begin(), bytes.end());
    return *this;
  }

  template <Plain T>
  ByteWriter& Write(T value) {
    return WriteBytes(AsBytes(value));
  }

  template <std::integral T>
  ByteWriter& WriteBigEndian(T value) {
    return Write(std::byteswap(value));
  }

  // Both with their terminator.
  ByteWriter& WriteUcs2String(StringView text) {
    return WriteBytes(ElementBytes(text)).Write(u'\0');
  }
  ByteWriter& WriteAsciiString(std::string_view text) {
    return WriteBytes(ElementBytes(text)).Write('\0');
  }

  ByteWriter& Fill(size_t count, uint8_t value = 0) {
    data_.insert(data_.end(), count, value);
    return *this;
  }

  size_t Size() const { return data_.size(); }
  Bytes View() const { return data_; }
  ByteVector Take() { return std::move(data_); }

 private:
  ByteVector data_;
};

// Overwrites part of a buffer; Status::InvalidParameter when it would not fit.
inline Status WriteBytesAt(MutableBytes data, size_t offset, Bytes bytes) {
  if (offset > data.size() || bytes.size() > data.size() - offset) return Status::InvalidParameter;
  std::copy(bytes.begin(), bytes.end(), data.subspan(offset).begin());
  return Status::Success;
}

template <Plain T>
Status WriteAt(MutableBytes data, size_t offset, T value) {
  return WriteBytesAt(data, offset, AsBytes(value));
}

// Fills a field with a little-endian number, cut or zero-extended to the field's width.
inline void StoreUnsigned(MutableBytes field, uint64_t value) {
  for (uint8_t& byte : field) byte = static_cast<uint8_t>(std::exchange(value, value >> 8));
}
