#include "engine/variables/nvar_store.h"

#include <algorithm>
#include <numeric>

#include "platform/byte_reader.h"
#include "platform/text.h"

namespace engine {
namespace {

struct [[gnu::packed]] RecordHead {
  static constexpr uint32_t kSignature = 0x5241564E;  // "NVAR"
  static constexpr uint16_t kErasedSize = 0xFFFF;
  static constexpr uint32_t kNoNext = 0xFFFFFF;

  static constexpr uint8_t kAsciiName = 1 << 1;
  static constexpr uint8_t kGuidInRecord = 1 << 2;
  static constexpr uint8_t kDataOnly = 1 << 3;
  static constexpr uint8_t kExtended = 1 << 4;
  static constexpr uint8_t kValid = 1 << 7;
  static constexpr uint8_t kFreeSpace = 0xFF;

  uint32_t Next() const { return static_cast<uint32_t>(LoadUnsigned(next)); }
  bool Has(uint8_t attribute) const { return attributes & attribute; }

  uint32_t signature;
  uint16_t size;
  uint8_t next[3];  // Distance to a newer value of the same variable.
  uint8_t attributes;
};
static_assert(sizeof(RecordHead) == 10);

// An extension starts with a flags byte and ends with its own size.
constexpr uint8_t kExtensionHasChecksum = 1 << 0;
constexpr size_t kSmallestExtension = sizeof(uint8_t) + sizeof(uint16_t);

struct Record {
  RecordHead head;
  Guid guid;
  String name;
  Bytes data;
};

// The head at `offset`, if its size field allows stepping over the record.
Result<RecordHead> ReadHead(Bytes image, size_t offset) {
  const auto head = TRY(ReadAt<RecordHead>(image, offset));
  if (head.size == RecordHead::kErasedSize || head.size <= sizeof head) return Status::NotFound;
  TRY(Slice(image, offset, head.size));
  return head;
}

bool ChecksumHolds(const RecordHead& head, Bytes body) {
  const unsigned start = head.attributes + (head.size & 0xFF) + (head.size >> 8);
  return static_cast<uint8_t>(std::accumulate(body.begin(), body.end(), start)) == 0;
}

Result<Bytes> WithoutExtension(const RecordHead& head, Bytes body) {
  if (!head.Has(RecordHead::kExtended)) return body;
  if (body.size() < kSmallestExtension) return Status::VolumeCorrupted;
  const size_t size = LoadUnsigned(body.last(sizeof(uint16_t)));
  if (size < kSmallestExtension || size > body.size()) return Status::VolumeCorrupted;
  const bool checked = head.Has(RecordHead::kValid) && (body.last(size)[0] & kExtensionHasChecksum);
  if (checked && !ChecksumHolds(head, body)) return Status::CrcError;
  return body.first(body.size() - size);
}

// The GUID table grows downward from the end of the image.
Result<Guid> GuidFromTable(Bytes image, uint8_t index) {
  const size_t from_end = (index + size_t{1}) * sizeof(Guid);
  if (from_end > image.size()) return Status::VolumeCorrupted;
  return ReadAt<Guid>(image.last(from_end));
}

Result<Record> ReadRecord(Bytes image, size_t offset) {
  Record record{.head = TRY(ReadHead(image, offset))};
  const RecordHead& head = record.head;
  if (head.signature != RecordHead::kSignature || head.attributes == RecordHead::kFreeSpace)
    return Status::VolumeCorrupted;
  if (head.Next() != RecordHead::kNoNext &&
      (head.Next() < head.size || head.Next() > image.size() - offset))
    return Status::VolumeCorrupted;

  ByteReader in{TRY(WithoutExtension(head, image.subspan(offset, head.size).subspan(sizeof head)))};
  if (!head.Has(RecordHead::kDataOnly)) {
    record.guid = TRY(head.Has(RecordHead::kGuidInRecord)
                          ? in.Read<Guid>()
                          : GuidFromTable(image, in.Read<uint8_t>().value_or(0)));
    if (head.Has(RecordHead::kAsciiName)) {
      record.name = Widen(TRY(in.ReadAsciiString()));
    } else {
      record.name = TRY(in.ReadUcs2String());
    }
  }
  record.data = in.Rest();
  return record;
}

}  // namespace

NvarStore::NvarStore(Bytes image, size_t start_offset) : image_(image) {
  size_t offset = start_offset;
  while (const auto head = ReadHead(image, offset)) {
    auto record = ReadRecord(image, offset);
    if (record && head->Has(RecordHead::kValid) && !head->Has(RecordHead::kDataOnly))
      variables_.push_back({std::move(record->name), record->guid, offset});
    offset += head->size;
  }
}

Result<Bytes> NvarStore::FindVariable(StringView name, const Guid& guid) const {
  const auto found = std::ranges::find_if(variables_, [&](const Variable& variable) {
    return variable.guid == guid && variable.name == name;
  });
  if (found == variables_.end()) return Status::NotFound;

  size_t offset = found->offset;
  Record record = TRY(ReadRecord(image_, offset));
  while (record.head.Next() != RecordHead::kNoNext) {
    offset += record.head.Next();
    auto newer = ReadRecord(image_, offset);
    if (!newer) break;
    record = *std::move(newer);
  }
  return record.data;
}

}  // namespace engine
