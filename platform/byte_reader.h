#pragma once

#include <bit>
#include <cstring>

#include "platform/base.h"

// The one way to read bytes that come from outside. A read that does not fit fails with
// Status::InvalidParameter and leaves the position where it was.
class ByteReader {
 public:
  explicit ByteReader(Bytes data) : data_(data) {}

  size_t Position() const { return position_; }
  size_t Remaining() const { return data_.size() - position_; }
  bool AtEnd() const { return Remaining() == 0; }

  // What has not been read yet.
  Bytes Rest() const { return data_.subspan(position_); }

  Status Seek(size_t position) {
    if (position > data_.size()) return Status::InvalidParameter;
    position_ = position;
    return Status::Success;
  }

  Status Skip(size_t count) { return Take(count).error(); }

  Result<Bytes> Take(size_t count) {
    if (count > Remaining()) return Status::InvalidParameter;
    position_ += count;
    return data_.subspan(position_ - count, count);
  }

  template <Plain T>
  Result<T> Read() {
    if (sizeof(T) > Remaining()) return Status::InvalidParameter;
    T value;
    std::memcpy(static_cast<void*>(&value), data_.data() + position_, sizeof(T));
    position_ += sizeof(T);
    return value;
  }

  template <Plain T>
  Result<T> Peek() const {
    return ByteReader{*this}.Read<T>();
  }

  template <std::integral T>
  Result<T> ReadBigEndian() {
    return std::byteswap(TRY(Read<T>()));
  }

  // A little-endian number of up to eight bytes.
  Result<uint64_t> ReadUnsigned(size_t width);

  // A text up to and over its terminator, which must be there.
  Result<String> ReadUcs2String();
  Result<std::string_view> ReadAsciiString();

 private:
  Bytes data_;
  size_t position_ = 0;
};

// `count` bytes at `offset`, if they lie inside the data.
inline Result<Bytes> Slice(Bytes data, size_t offset, size_t count) {
  if (offset > data.size() || count > data.size() - offset) return Status::InvalidParameter;
  return data.subspan(offset, count);
}

template <Plain T>
Result<T> ReadAt(Bytes data, size_t offset = 0) {
  return ByteReader{TRY(Slice(data, offset, sizeof(T)))}.Read<T>();
}

// As many whole elements as the data holds.
template <Plain T>
std::vector<T> ReadArray(Bytes data) {
  std::vector<T> elements(data.size() / sizeof(T));
  if (!elements.empty())
    std::memcpy(static_cast<void*>(elements.data()), data.data(), elements.size() * sizeof(T));
  return elements;
}

// The little-endian number in a field; bytes past the eighth are ignored.
uint64_t LoadUnsigned(Bytes field);

// The text in a fixed field: up to its terminator, or the whole field when it has none.
String Ucs2Field(Bytes field);
std::string_view AsciiField(Bytes field);
