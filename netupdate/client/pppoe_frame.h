// PPPoE frames: the Ethernet and PPPoE headers, discovery tags, and the checks of received frames.
#pragma once

#include <array>
#include <optional>

#include "netupdate/client/parsed.h"
#include "platform/byte_writer.h"

using MacBytes = std::array<uint8_t, 6>;

inline constexpr MacBytes kBroadcastMac{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

enum class EtherType : uint16_t { Discovery = 0x8863, Session = 0x8864 };

// By the stage they belong to: session data, then discovery's initiation, offer, request,
// confirmation and termination.
enum class PppoeCode : uint8_t {
  Session,
  Padi = 0x09,
  Pado = 0x07,
  Padr = 0x19,
  Pads = 0x65,
  Padt = 0xA7
};

enum class PppoeTag : uint16_t {
  End = 0x0000,
  ServiceName = 0x0101,
  AcName,
  HostUniq,
  AcCookie,
  ServiceNameError = 0x0201,
  AcSystemError,
  GenericError,
};

inline constexpr uint8_t kPppoeVersionType = 0x11;
// The payload a discovery frame may grow to.
inline constexpr size_t kPppoeTagsLimit = 1484;

struct [[gnu::packed]] EthernetHeader {
  MacBytes destination;
  MacBytes source;
  uint16_t ether_type;  // Big-endian.
};
static_assert(sizeof(EthernetHeader) == 14);

// What follows the Ethernet header: the part that the managed network hands over as the packet.
struct [[gnu::packed]] PppoeHead {
  uint8_t version_type;
  uint8_t code;
  uint16_t session_id;  // As on the wire.
  uint16_t length;      // Big-endian: of the payload.
};
static_assert(sizeof(PppoeHead) == 6);

struct [[gnu::packed]] PppoeHeader {
  MacBytes destination;
  MacBytes source;
  uint16_t ether_type;  // Big-endian.
  uint8_t version_type;
  uint8_t code;
  uint16_t session_id;  // As on the wire.
  uint16_t length;      // Big-endian: of the payload.
};
static_assert(sizeof(PppoeHeader) == sizeof(EthernetHeader) + sizeof(PppoeHead) &&
              offsetof(PppoeHeader, version_type) == sizeof(EthernetHeader));

struct PppoeFrame {
  PppoeHeader header;
  Bytes payload;  // Exactly the header's length.
};

// The header and payload of a frame whose length fits what was received.
Parsed<PppoeFrame> PPPOE_Check_Packet(Bytes frame);

struct DiscoveryTags {
  std::vector<Bytes> service_names;  // In the order received.
  std::optional<Bytes> ac_name;
  std::optional<Bytes> ac_cookie;
  std::optional<uint32_t> host_uniq;  // In memory order, least significant byte first.
  bool host_uniq_wrong_length = false;
  std::optional<PppoeTag> error;
  Bytes error_text;
};

// One walk over the tags, up to an end tag or the payload's end. Refused unless every tag lies
// inside the payload and an end tag has no value.
Parsed<DiscoveryTags> ParseDiscoveryTags(Bytes payload);

// The frame that the managed network took apart, whole again: the Ethernet header from the
// addresses and type it gives, then the PPPoE header and payload as received. None when the
// packet is shorter than its PPPoE length says.
std::optional<ByteVector> JoinFrame(const MacBytes& destination, const MacBytes& source,
                                    uint16_t ether_type, Bytes packet);

// A discovery or session frame under construction.
class PppoeFrameBuilder {
 public:
  PppoeFrameBuilder(const MacBytes& destination, const MacBytes& source, EtherType type,
                    PppoeCode code, uint16_t session_id);

  // Status::Aborted, adding nothing, when the payload would pass kPppoeTagsLimit.
  Status PPPOE_Add_Tag(PppoeTag type, Bytes value);
  void AddPayload(Bytes bytes) { payload_.WriteBytes(bytes); }

  ByteVector Take();

 private:
  PppoeHeader header_;
  ByteWriter payload_;
};
