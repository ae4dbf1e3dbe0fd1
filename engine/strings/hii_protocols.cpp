#include "engine/strings/hii_protocols.h"

#include "platform/protocol.h"

namespace engine {
namespace {

template <class Protocol>
bool LocateOnce(Protocol*& protocol) {
  if (!protocol) protocol = LocateProtocol<Protocol>();
  return protocol != nullptr;
}

}  // namespace

Result<HiiProtocols> LocateHiiProtocols() {
  // Located once: the HII services stay while boot services do.
  static HiiProtocols hii;
  if (LocateOnce(hii.font) && LocateOnce(hii.database) && LocateOnce(hii.string) &&
      LocateOnce(hii.config_routing)) {
    return hii;
  }
  return Status::NotFound;
}

}  // namespace engine
