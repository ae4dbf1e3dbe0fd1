#include "post/boot/sata_ports.h"

#include <algorithm>
#include <array>

#include "platform/contains.h"
#include "platform/device_path.h"
#include "platform/efi/pci_io.h"
#include "platform/efi/storage.h"
#include "platform/hardware.h"
#include "platform/protocol.h"

namespace post {
namespace {

// The connector's number for each channel of a controller.
using Connectors = std::array<uint8_t, 8>;
constexpr Connectors kChipsetConnectors{1, 2, 5, 6, 3, 4, 7, 8};
constexpr Connectors kProcessorConnectors{5, 6, 5, 6, 1, 1, 1, 1};

// Device id in the high word, vendor in the low one.
constexpr uint32_t kChipsetControllers[] = {0x43B51022, 0x43B61022, 0x43B71022, 0x43B81022,
                                            0x43C81022};
constexpr uint16_t kProcessorAhci = 0x7901;
constexpr uint16_t kProcessorRaid = 0x7904;
constexpr uint8_t kIntegratedSataDevice = 0x11;

// General-purpose pins that are both low while a SATA module sits in the M.2 socket.
constexpr uint64_t kIntegratedM2Pin = 0xFED81676;
constexpr uint64_t kProcessorM2Pin = 0xFED8161A;
constexpr uint64_t kM2PresentPin = 0xFED816D2;
constexpr uint8_t kPinLevelBits = 0x81;

std::optional<uint16_t> PortOf(const Connectors& connectors, uint32_t channel) {
  if (channel >= connectors.size()) return std::nullopt;
  return connectors[channel] - 1;
}

std::optional<uint16_t> ProcessorPort(uint32_t channel, uint32_t m2_channel, uint64_t m2_pin) {
  const uint8_t levels = hardware::ReadMmio8(m2_pin) | hardware::ReadMmio8(kM2PresentPin);
  if (channel == m2_channel && !(levels & kPinLevelBits)) return kM2Socket;
  return PortOf(kProcessorConnectors, channel);
}

std::optional<uint16_t> IdePort(efi::PciNode controller, uint32_t channel, uint32_t device) {
  constexpr uint8_t kSecondIdeFunction = 5;
  const uint64_t port =
      channel + uint64_t{2} * device + (controller.function == kSecondIdeFunction ? 4 : 0);
  if (port >= kM2Socket) return std::nullopt;
  return static_cast<uint16_t>(port);
}

Result<uint32_t> ReadControllerId(const DevicePath& disk) {
  auto* pci = HandleProtocol<efi::PciIoProtocol>(
      TRY(LocateDevicePath(efi::PciIoProtocol::kGuid, disk)).handle);
  uint32_t id = 0;
  TRY(pci->ReadConfiguration(pci, efi::PciWidth::Uint32, 0, 1, &id));
  return id;
}

std::optional<uint16_t> AhciPort(efi::PciNode controller, uint32_t id, uint32_t channel) {
  if (controller.device == kIntegratedSataDevice && controller.function == 0) {
    return ProcessorPort(channel, 1, kIntegratedM2Pin);
  }
  if (controller.device != 0) return std::nullopt;
  if (controller.function == 1 && Contains(kChipsetControllers, id)) {
    return PortOf(kChipsetConnectors, channel);
  }
  if (id >> 16 != kProcessorAhci && id >> 16 != kProcessorRaid) return std::nullopt;
  if (controller.function == 0) return ProcessorPort(channel, 1, kProcessorM2Pin);
  if (controller.function == 2) return ProcessorPort(channel, 3, kProcessorM2Pin);
  return std::nullopt;
}

}  // namespace

std::optional<uint16_t> GetBoardSataPort(efi::Handle disk) {
  const DevicePath path = DevicePath::OfHandle(disk).value_or({});
  std::optional<efi::PciNode> controller;
  std::optional<efi::DevicePathKind> link;
  for (const DevicePathNode& node : path.Nodes()) {
    if (const auto pci = node.As<efi::PciNode>()) controller = *pci;
    if (node.Type() == efi::DevicePathType::Messaging) link = node.kind;
  }
  auto* info = HandleProtocol<efi::DiskInfoProtocol>(disk);
  uint32_t channel = 0;
  uint32_t device = 0;
  if (!controller || !link || link == efi::DevicePathKind::Nvme || !info ||
      Failed(info->WhichIde(info, &channel, &device))) {
    return std::nullopt;
  }
  if (link == efi::DevicePathKind::Atapi) return IdePort(*controller, channel, device);
  const Result<uint32_t> id = ReadControllerId(path);
  return id ? AhciPort(*controller, *id, channel) : std::nullopt;
}

}  // namespace post
