/*
 * Builds one text per storage connector by finding out, for each disk handle, which controller it
 * hangs on and which board port its channel leads to. A build fills all rows with N/A, identifies
 * the processor, then lets AddDisk gather each disk's wiring; StorageRowOf turns that into a row
 * and StorageRowText decodes the identify data. An unknown processor leaves all rows at N/A. The
 * rows live in one vector that every build refills, so a span from StorageRows must not be held
 * across a build.
 */
#include "frontend/screens/storage_inventory.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "frontend/screens/pci_config.h"
#include "frontend/screens/platform_info.h"
#include "platform/byte_reader.h"
#include "platform/device_path.h"
#include "platform/efi/pci_io.h"
#include "platform/efi/storage.h"
#include "platform/format.h"
#include "platform/hardware.h"
#include "platform/protocol.h"
#include "platform/protocols/platform_sensors.h"
#include "platform/text.h"

namespace frontend {
namespace {

struct [[gnu::packed]] IdentifyData {
  uint16_t words[256];
};
static_assert(sizeof(IdentifyData) == 512);

// Indexes of 16-bit words, not byte offsets. Values wider than a word start at the index given,
// low word first.
enum IdentifyWord : size_t {
  kGeneral = 0,
  kModelFirst = 27,
  kModelLast = 46,
  kSectors28 = 60,
  kCommandSets = 83,
  kSectors48 = 100,
  kSectorSize = 106,
  kLogicalSectorWords = 117,
};
constexpr uint16_t kPacketDevice = 0x8000;
constexpr uint16_t kHas48BitAddresses = 1 << 10;
constexpr uint16_t kSectorSizeValid = 1 << 14;
constexpr uint16_t kSectorSizeInvalid = 1 << 15;
constexpr uint16_t kLongLogicalSectors = 1 << 12;
constexpr uint64_t kDefaultSectorSize = 512;
constexpr uint64_t kGigabyte = 1'000'000'000;
constexpr uint64_t kTenthGigabyte = 100'000'000;

// Keeps the family and the extended model and drops the base model and stepping: 0x00800F82
// becomes 0x00800F00.
constexpr uint32_t kSignatureMask = 0x0FFF0F00;
constexpr uint32_t kPackageShift = 28;
constexpr uint32_t kDesktopPackage = 2;
constexpr uint32_t kNoPackage = 0;

// SATA ports, from 1, by channel.
using PortMap = std::array<uint8_t, 8>;
// The channel is the index and the port the value: channel 2 leads to port 5, which is row 4.
constexpr PortMap kChipsetPorts = {1, 2, 5, 6, 3, 4, 7, 8};
constexpr PortMap kProcessorPorts = {5, 6, 5, 6, 1, 1, 1, 1};
constexpr PortMap kOwnPorts = {1, 2, 3, 4, 5, 6, 7, 8};

// Signature and package are matched together, because two entries share the signature 0x00800F00
// and differ only in the package.
struct ProcessorFacts {
  uint32_t signature;
  uint32_t package;
  KnownProcessor kind;
  PciFunction sata;         // the processor's own SATA controller, or its bridge
  bool sata_behind_bridge;  // the controller is function 0 or 2 of device 0 behind `sata`
  std::optional<PciFunction> chipset_port;
  std::optional<uint32_t> m2_port;
  uint64_t strap_address;
  PortMap ports;  // of the processor's controller
};
// clang-format off
constexpr ProcessorFacts kProcessors[] = {
    {0x00660F00, kDesktopPackage, KnownProcessor::Family15h, {0, 17, 0}, false,
     PciFunction{0, 2, 4}, 1, 0xFED81676, kProcessorPorts},
    {0x00800F00, kDesktopPackage, KnownProcessor::Family17hFirst, {0, 8, 1}, true,
     PciFunction{0, 1, 3}, 3, 0xFED8161A, kProcessorPorts},
    {0x00810F00, kDesktopPackage, KnownProcessor::Family17hSecond, {0, 8, 2}, true,
     PciFunction{0, 1, 2}, 1, 0xFED8161A, kProcessorPorts},
    {0x00800F00, kNoPackage, KnownProcessor::ReferenceBoard, {0, 31, 2}, false,
     std::nullopt, std::nullopt, 0, kOwnPorts},
};
// clang-format on
constexpr uint64_t kSecondStrapAddress = 0xFED816D2;
constexpr uint8_t kStrapBits = 0x81;

// Written as the 32-bit ID register reads: the device in the high half, the vendor in the low
// half.
constexpr uint32_t kChipsetIds[] = {0x43B01022, 0x43B11022, 0x43B21022, 0x43B31022, 0x43C61022};
constexpr uint32_t kChipsetSataIds[] = {0x43B51022, 0x43B61022, 0x43B71022,
                                        0x43B81022, 0x43C81022, 0x43BD1022};
constexpr uint8_t kIdeSubclass = 0x01;
// A 16-bit read at offset 0x0A has the subclass in its low byte and the class in its high byte:
// class 01 with subclass 06 reads 0x0106.
constexpr uint16_t kSataClass = 0x0106;
constexpr uint16_t kNvmeClass = 0x0108;
constexpr uint8_t kIdeSecondControllerFunction = 5;

// The rows of the last inventory, reached only in this file.
struct Inventory {
  std::vector<String> rows;
} inventory;

String RowLabel(size_t row) {
  const String label = row == kM2Row ? String{u"M.2: "} : Format(u"SATA6G_%d: ", row + 1);
  return String{kGreyText} + label + String{kWhiteText};
}

// Each word holds two characters, the first in its high byte: 0x5341 is "SA". The field is padded
// to 40 characters, so the padding is trimmed.
std::string ModelOf(const IdentifyData& data) {
  std::string model;
  for (size_t word = kModelFirst; word <= kModelLast; ++word) {
    model.push_back(static_cast<char>(data.words[word] >> 8));
    model.push_back(static_cast<char>(data.words[word] & 0xFF));
  }
  while (!model.empty() && (model.back() == ' ' || model.back() == '\0')) model.pop_back();
  return model;
}

uint64_t CapacityOf(const IdentifyData& data) {
  const uint16_t* w = data.words;
  uint64_t sectors = 0;
  if (w[kCommandSets] & kHas48BitAddresses) {
    for (size_t i = 0; i < 4; ++i) sectors |= uint64_t{w[kSectors48 + i]} << (16 * i);
  } else {
    // The cast comes before the shift because a uint16_t is promoted to a signed int, and a high
    // word of 0x8000 or more would reach its sign bit.
    sectors = w[kSectors28] | (uint32_t{w[kSectors28 + 1]} << 16);
  }
  uint64_t sector_size = kDefaultSectorSize;
  const uint16_t size_word = w[kSectorSize];
  // The size word counts only with bit 14 set and bit 15 clear; otherwise sectors are taken as 512
  // bytes.
  if ((size_word & kSectorSizeValid) && !(size_word & kSectorSizeInvalid) &&
      (size_word & kLongLogicalSectors)) {
    // The size is given in 16-bit words, hence the doubling: 2048 words are 4096 bytes.
    sector_size = 2 * (w[kLogicalSectorWords] | (uint64_t{w[kLogicalSectorWords + 1]} << 16));
  }
  return sectors * sector_size;
}

template <size_t N>
bool IsOneOf(uint32_t value, const uint32_t (&list)[N]) {
  return std::ranges::find(list, value) != std::end(list);
}

// A path node carries no bus number, so bus 0 is filled in. That suits the first node, which is
// compared with the table; of the last one only the device and function mean anything.
std::optional<PciFunction> FirstPciNode(const DevicePath& path, bool last = false) {
  std::optional<PciFunction> found;
  for (const DevicePathNode& node : path.Nodes()) {
    const auto pci = node.As<efi::PciNode>();
    if (!pci) continue;
    found = PciFunction{0, pci->device, pci->function};
    if (!last) break;
  }
  return found;
}

PciFunction BehindBridge(PciFunction bridge, uint8_t function) {
  return {ReadPciConfig8(bridge, kPciSecondaryBusOffset), 0, function};
}

// A controller on a card, not one of the chipset's own.
bool IsAddOnStorageController(const DevicePath& path) {
  Result<LocatedDevice> located = LocateDevicePath(efi::PciIoProtocol::kGuid, path);
  if (!located) return false;
  auto* pci = HandleProtocol<efi::PciIoProtocol>(located->handle);
  const std::optional<PciFunction> at = FirstPciNode(path, true);
  if (!pci || !at) return false;
  uint32_t id = 0;
  uint16_t class_word = 0;
  if (Failed(pci->ReadConfiguration(pci, efi::PciWidth::Uint32, kPciIdOffset, 1, &id)) ||
      Failed(
          pci->ReadConfiguration(pci, efi::PciWidth::Uint16, kPciSubclassOffset, 1, &class_word)))
    return false;
  // The chipset's own controller sits at device 0, function 1 behind its bridge and has a listed
  // ID; both must hold, or the class below decides.
  if (at->device == 0 && at->function == 1 && IsOneOf(id, kChipsetSataIds)) return false;
  return class_word == kSataClass || class_word == kNvmeClass;
}

// The chipset's controller: its mode, or none when the chipset is not one that is known.
std::optional<uint8_t> ChipsetControllerMode() {
  auto* chipset = LocateProtocol<ChipsetInfoProtocol>();
  if (!chipset || !chipset->record) return std::nullopt;
  const uint8_t port = chipset->record->root_port;
  constexpr uint8_t kPortsPerDevice = 5;
  static_assert(ChipsetInfoProtocol::kNoRootPort >= 2 * kPortsPerDevice, "it is out of range too");
  if (port >= 2 * kPortsPerDevice || !IsOneOf(chipset->record->pci_id, kChipsetIds))
    return std::nullopt;
  // Ports 0 to 4 are functions 1 to 5 of device 2, ports 5 to 9 the same functions of device 1:
  // port 7 is device 1, function 7 % 5 + 1 = 3.
  const PciFunction bridge{0, static_cast<uint8_t>(port < kPortsPerDevice ? 2 : 1),
                           static_cast<uint8_t>(port % kPortsPerDevice + 1)};
  return ReadPciConfig8(BehindBridge(bridge, 1), kPciSubclassOffset);
}

uint8_t ProcessorControllerMode(const ProcessorFacts& cpu) {
  if (!cpu.sata_behind_bridge) return ReadPciConfig8(cpu.sata, kPciSubclassOffset);
  const uint8_t function = cpu.kind == KnownProcessor::Family17hFirst ? 2 : 0;
  return ReadPciConfig8(BehindBridge(cpu.sata, function), kPciSubclassOffset);
}

const ProcessorFacts* IdentifyProcessor() {
  const hardware::CpuidResult id = hardware::Cpuid(hardware::kCpuidExtendedSignature);
  const auto found = std::ranges::find_if(kProcessors, [&id](const ProcessorFacts& cpu) {
    return cpu.signature == (id.eax & kSignatureMask) && cpu.package == id.ebx >> kPackageShift;
  });
  return found == std::end(kProcessors) ? nullptr : &*found;
}

// Next passes over one disk; Stop ends the whole walk and keeps the rows filled so far.
enum class Outcome { Next, Stop };

Outcome AddDisk(const ProcessorFacts& cpu, efi::Handle handle) {
  auto* disk = HandleProtocol<efi::DiskInfoProtocol>(handle);
  Result<DevicePath> path = DevicePath::OfHandle(handle);
  if (!disk || !path) return Outcome::Next;
  const std::optional<PciFunction> node = FirstPciNode(*path);
  if (!node) return Outcome::Next;

  DiskWiring wiring{.processor = cpu.kind, .pci_function = node->function};
  uint8_t mode = 0;
  // `node` holds a value here, so a processor without a chipset port never matches and falls
  // through to its own controller.
  if (node == cpu.chipset_port) {
    if (IsAddOnStorageController(*path)) return Outcome::Next;
    const std::optional<uint8_t> chipset_mode = ChipsetControllerMode();
    if (!chipset_mode) return Outcome::Stop;
    mode = *chipset_mode;
  } else if (*node == cpu.sata) {
    wiring.path = DiskWiring::Path::Processor;
    mode = ProcessorControllerMode(cpu);
    // The M.2 port is tested first, so the strap address of 0 in an entry without one is never
    // read. The socket counts as strapped only when bits 0 and 7 are clear at both addresses.
    wiring.m2_strapped =
        cpu.m2_port &&
        ((hardware::ReadMmio8(cpu.strap_address) | hardware::ReadMmio8(kSecondStrapAddress)) &
         kStrapBits) == 0;
  } else {
    return Outcome::Next;
  }
  wiring.ide_mode = mode == kIdeSubclass;
  if (Failed(disk->WhichIde(disk, &wiring.channel, &wiring.device))) return Outcome::Next;
  const std::optional<size_t> row = StorageRowOf(wiring);
  if (!row) return Outcome::Next;

  IdentifyData data{};
  // Goes in as the room available and is then used as the length received, so only that part of
  // the buffer is parsed. If parsing fails, the row keeps its text.
  uint32_t size = sizeof data;
  if (Failed(disk->Identify(disk, &data, &size))) return Outcome::Next;
  if (Result<String> text = StorageRowText(*row, AsBytes(data).first(size)))
    inventory.rows[*row] = std::move(*text);
  return Outcome::Next;
}

}  // namespace

std::optional<size_t> StorageRowOf(const DiskWiring& wiring) {
  size_t port = 0;
  if (wiring.ide_mode) {
    port = wiring.device + 2 * size_t{wiring.channel};
    // Swaps the middle two: channel 0, device 1 gives 1 and becomes 2, while channel 1, device 0
    // gives 2 and becomes 1.
    if (port == 1 || port == 2) port = 3 - port;
    if (wiring.pci_function == kIdeSecondControllerFunction) port += 4;
  } else if (wiring.path == DiskWiring::Path::Chipset) {
    if (wiring.channel >= kChipsetPorts.size()) return std::nullopt;
    port = kChipsetPorts[wiring.channel] - 1;
  } else {
    // The result is used unchecked, so `wiring.processor` must be a kind that has an entry in
    // kProcessors.
    const ProcessorFacts& cpu =
        *std::ranges::find(kProcessors, wiring.processor, &ProcessorFacts::kind);
    port = wiring.channel;
    // Has to come before the port table, which gives the same channel a SATA port when the socket
    // is not strapped: channel 3 of Family17hFirst would become port 6, row 5.
    if (wiring.m2_strapped && port == cpu.m2_port) return kM2Row;
    if (port >= cpu.ports.size()) return std::nullopt;
    port = cpu.ports[port] - 1;
  }
  if (port >= kStorageRowCount) return std::nullopt;
  return port;
}

Result<String> StorageRowText(size_t row, Bytes identify) {
  const IdentifyData data = TRY(ReadAt<IdentifyData>(identify));
  const std::string model = ModelOf(data);
  if (data.words[kGeneral] & kPacketDevice) return RowLabel(row) + Format(u"%a ATAPI", model);
  const uint64_t bytes = CapacityOf(data);
  // Decimal gigabytes, cut and not rounded: 500107862016 bytes show as 500.1GB.
  return RowLabel(row) +
         Format(u"%a (%d.%dGB)", model, bytes / kGigabyte, bytes % kGigabyte / kTenthGigabyte);
}

String EmptyStorageRow(size_t row) { return RowLabel(row) + u"N/A"; }

void BuildStorageInventory() {
  // All rows must exist before the first disk is added, because AddDisk assigns by index and does
  // not grow the vector.
  inventory.rows.clear();
  for (size_t row = 0; row < kStorageRowCount; ++row)
    inventory.rows.push_back(EmptyStorageRow(row));
  const ProcessorFacts* cpu = IdentifyProcessor();
  if (!cpu) return;
  for (efi::Handle handle : LocateHandles<efi::DiskInfoProtocol>()) {
    if (AddDisk(*cpu, handle) == Outcome::Stop) return;
  }
}

std::span<const String> StorageRows() { return inventory.rows; }

}  // namespace frontend
