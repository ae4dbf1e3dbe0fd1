#include "netupdate/client/pppoe_frame.h"

#include <bit>

#include "platform/byte_reader.h"

namespace {

struct [[gnu::packed]] TagHead {
  uint16_t type;  // Both big-endian.
  uint16_t length;
};
static_assert(sizeof(TagHead) == 4);

constexpr size_t kHostUniqLength = 4;

}  // namespace

Parsed<PppoeFrame> PPPOE_Check_Packet(Bytes frame) {
  const auto header = ReadAt<PppoeHeader>(frame);
  if (!header) return Refuse("Receive Packet Size Error\n");
  if (header->version_type != kPppoeVersionType) return Refuse("Wrong Type\n");
  const auto payload = Slice(frame, sizeof(PppoeHeader), std::byteswap(header->length));
  if (!payload) return Refuse("Wrong Length\n");
  return PppoeFrame{*header, *payload};
}

Parsed<DiscoveryTags> ParseDiscoveryTags(Bytes payload) {
  DiscoveryTags tags;
  ByteReader in{payload};
  while (!in.AtEnd()) {
    const auto head = in.Read<TagHead>();
    const auto value = head ? in.Take(std::byteswap(head->length)) : Result<Bytes>{head.error()};
    if (!value) return Refuse("Tags is Invalid\n");
    if (head->type == 0) {
      if (head->length != 0) return Refuse("Tags is Invalid\n");
      break;
    }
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

std::optional<ByteVector> JoinFrame(const MacBytes& destination, const MacBytes& source,
                                    uint16_t ether_type, Bytes packet) {
  const auto head = ReadAt<PppoeHead>(packet);
  if (!head) return {};
  const auto whole = Slice(packet, 0, sizeof(PppoeHead) + std::byteswap(head->length));
  if (!whole) return {};
  ByteWriter frame;
  frame.Write(EthernetHeader{destination, source, std::byteswap(ether_type)}).WriteBytes(*whole);
  return frame.Take();
}

PppoeFrameBuilder::PppoeFrameBuilder(const MacBytes& destination, const MacBytes& source,
                                     EtherType type, PppoeCode code, uint16_t session_id)
    : header_{.destination = destination,
              .source = source,
              .ether_type = std::byteswap(std::to_underlying(type)),
              .version_type = kPppoeVersionType,
              .code = std::to_underlying(code),
              .session_id = session_id} {}

Status PppoeFrameBuilder::PPPOE_Add_Tag(PppoeTag type, Bytes value) {
  if (payload_.Size() + sizeof(TagHead) + value.size() > kPppoeTagsLimit) return Status::Aborted;
  payload_
      .Write(TagHead{std::byteswap(std::to_underlying(type)),
                     std::byteswap(static_cast<uint16_t>(value.size()))})
      .WriteBytes(value);
  return Status::Success;
}

ByteVector PppoeFrameBuilder::Take() {
  header_.length = std::byteswap(static_cast<uint16_t>(payload_.Size()));
  ByteWriter frame;
  frame.Write(header_).WriteBytes(payload_.View());
  return frame.Take();
}
