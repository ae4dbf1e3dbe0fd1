#include "board/qemu/ip4_config.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/efi/ip4.h"
#include "platform/protocol.h"

namespace board {
namespace {

// One per card: the old interface, and the new one whose configuration it reports.
struct CardConfig {
  efi::Ip4ConfigProtocol protocol;
  efi::Ip4Config2Protocol* config2 = nullptr;
};

std::vector<std::unique_ptr<CardConfig>>& Cards() {
  // One configuration for each card, installed on it.
  static std::vector<std::unique_ptr<CardConfig>> cards;
  return cards;
}

// Addresses are given through the newer protocol's policy; this one only reports them.
Status Start(efi::Ip4ConfigProtocol*, efi::EventHandle, efi::EventHandle) {
  return Status::Unsupported;
}

Status Stop(efi::Ip4ConfigProtocol*) { return Status::Unsupported; }

Status GetData(efi::Ip4ConfigProtocol* self, size_t* size, efi::Ip4IpConfigData* data) {
  if (!self || !size) return Status::InvalidParameter;
  efi::Ip4Config2Protocol* config2 = reinterpret_cast<CardConfig*>(self)->config2;
  size_t info_size = 0;
  Status status =
      config2->GetData(config2, efi::Ip4Config2DataType::InterfaceInfo, &info_size, nullptr);
  if (status != Status::BufferTooSmall) return Failed(status) ? status : Status::DeviceError;
  std::vector<uint8_t> buffer(std::max(info_size, sizeof(efi::Ip4Config2InterfaceInfo)));
  TRY(config2->GetData(config2, efi::Ip4Config2DataType::InterfaceInfo, &info_size, buffer.data()));
  const auto& info = *reinterpret_cast<const efi::Ip4Config2InterfaceInfo*>(buffer.data());
  if (info.station_address.IsZero()) return Status::NotStarted;

  const uint32_t routes = info.route_table ? info.route_table_size : 0;
  const size_t needed = sizeof(efi::Ip4IpConfigData) + routes * sizeof(efi::Ip4RouteTable);
  if (!data || *size < needed) {
    *size = needed;
    return Status::BufferTooSmall;
  }
  auto* table = reinterpret_cast<efi::Ip4RouteTable*>(data + 1);
  std::copy_n(info.route_table, routes, table);
  *data = {info.station_address, info.subnet_mask, routes, routes ? table : nullptr};
  *size = needed;
  return Status::Success;
}

}  // namespace

void OfferIp4Config() {
  for (efi::Handle card : LocateHandles<efi::Ip4Config2Protocol>()) {
    if (HasProtocol(card, efi::Ip4ConfigProtocol::kGuid)) continue;
    auto offered = std::make_unique<CardConfig>();
    offered->protocol = {Start, Stop, GetData};
    offered->config2 = HandleProtocol<efi::Ip4Config2Protocol>(card);
    if (!offered->config2 || Failed(InstallProtocol(card, &offered->protocol))) continue;
    Cards().push_back(std::move(offered));
  }
}

}  // namespace board
