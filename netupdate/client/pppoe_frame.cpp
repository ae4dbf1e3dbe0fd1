#include "netupdate/client/pppoe_frame.h"

#include <bit>
#include <cstring>

#include "platform/byte_reader.h"

namespace {

struct [[gnu::packed]] TagHead {
  uint16_t type;  // Both big-endian.
  uint16_t length;
};
static_assert(sizeof(TagHead) == 4);

constexpr size_t kHostUniqLength = 4;

void SetPayloadLength(ByteVector& frame) {
  const uint16_t length = std::byteswap(static_cast<uint16_t>(frame.size() - sizeof(PppoeHeader)));
  std::memcpy(frame.data() + offsetof(PppoeHeader, length), &length, sizeof(length));
}

}  // namespace

Parsed<PppoeFrame> PPPOE_Check_Packet(Bytes frame) {
  const auto header = ReadAt<PppoeHeader>(frame);
  if (!header) return Refuse("Receive Packet Size Error\n");
  if (header->version_type != kPppoeVersionType) return Refuse("Wrong Type\n");
  const auto payload = Slice(frame, sizeof(PppoeHeader), std::byteswap(header->length));
  if (!payload) return Refuse("Wrong Length\n");
  return PppoeFrame{*header, *payload};
}

Parsed<std::monostate> CheckDiscoveryTags(Bytes payload) {
  ByteReader in{payload};
  while (!in.AtEnd()) {
    const auto head = in.Read<TagHead>();
    if (!head || in.Skip(std::byteswap(head->length)) != Status::Success)
      return Refuse("Tags is Invalid\n");
    if (head->type != 0) continue;
    if (head->length != 0) return Refuse("Tags is Invalid\n");
    break;
  }
  return std::monostate{};
}

DiscoveryTags ParseDiscoveryTags(Bytes payload) {
  DiscoveryTags tags;
  ByteReader in{payload};
  for (;;) {
    const auto head = in.Read<TagHead>();
    if (!head || head->type == 0) break;
    const auto value = in.Take(std::byteswap(head->length));
    if (!value) break;
    switch (PppoeTag{std::byteswap(head->type)}) {
      case PppoeTag::ServiceName: tags.service_names.push_back(*value); break;
      case PppoeTag::AcName: tags.ac_name = *value; break;
      case PppoeTag::AcCookie: tags.ac_cookie = *value; break;
      case PppoeTag::HostUniq:
        if (value->size() != kHostUniqLength) {
          tags.host_uniq_wrong_length = true;
          break;
        }
        tags.host_uniq = static_cast<uint32_t>(LoadUnsigned(*value));
        break;
      case PppoeTag::ServiceNameError:
      case PppoeTag::AcSystemError:
      case PppoeTag::GenericError:
        tags.error = PppoeTag{std::byteswap(head->type)};
        tags.error_text = *value;
        break;
      default: break;
    }
  }
  return tags;
}

PppoeFrameBuilder::PppoeFrameBuilder(const MacBytes& destination, const MacBytes& source,
                                     EtherType type, PppoeCode code, uint16_t session_id) {
  const PppoeHeader header{.destination = destination,
                           .source = source,
                           .ether_type = std::byteswap(std::to_underlying(type)),
                           .version_type = kPppoeVersionType,
                           .code = std::to_underlying(code),
                           .session_id = session_id};
  const Bytes bytes = AsBytes(header);
  frame_.assign(bytes.begin(), bytes.end());
}

Status PppoeFrameBuilder::PPPOE_Add_Tag(PppoeTag type, Bytes value) {
  if (frame_.size() - sizeof(PppoeHeader) + sizeof(TagHead) + value.size() > kPppoeTagsLimit)
    return Status::Aborted;
  AddPayload(AsBytes(TagHead{std::byteswap(std::to_underlying(type)),
                             std::byteswap(static_cast<uint16_t>(value.size()))}));
  AddPayload(value);
  return Status::Success;
}

void PppoeFrameBuilder::AddPayload(Bytes bytes) {
  frame_.insert(frame_.end(), bytes.begin(), bytes.end());
}

ByteVector PppoeFrameBuilder::Take() {
  SetPayloadLength(frame_);
  return std::move(frame_);
}
