#include "board/boot/disk_options.h"

#include <algorithm>
#include <tuple>

#include "board/boot/load_options.h"
#include "board/guids.h"
#include "platform/byte_reader.h"
#include "platform/contains.h"
#include "platform/debug.h"
#include "platform/efi/storage.h"
#include "platform/protocol.h"
#include "platform/protocols/guids.h"
#include "platform/text.h"
#include "platform/variable.h"

namespace board {
namespace {

constexpr StringView kDefaultLoader = u"\\EFI\\BOOT\\BOOTX64.EFI";
// The numbers of the options made here, in the order in which their volumes were found.
constexpr StringView kDiskOptionsName = u"DiskBootOptions";

struct AtaIdentity {
  uint16_t before_model[27];
  char model[40];  // two characters to a word, the first in the high byte
  uint16_t after_model[209];
};
static_assert(sizeof(AtaIdentity) == 512);

struct Volume {
  DevicePath loader;
  String description;
};

bool IsOnUsb(const DevicePath& path) {
  return Contains(path.Nodes(), efi::DevicePathKind::Usb, &DevicePathNode::kind);
}

bool IsOnNetwork(const DevicePath& path) {
  return Contains(path.Nodes(), efi::DevicePathKind::MacAddress, &DevicePathNode::kind);
}

Result<String> AtaModel(const DevicePath& volume) {
  const efi::Handle disk = TRY(LocateDevicePath(efi::DiskInfoProtocol::kGuid, volume)).handle;
  auto* info = HandleProtocol<efi::DiskInfoProtocol>(disk);
  AtaIdentity identity{};
  uint32_t size = sizeof identity;
  TRY(info->Identify(info, &identity, &size));
  for (size_t i = 0; i < sizeof identity.model; i += 2)
    std::swap(identity.model[i], identity.model[i + 1]);
  return String{Trim(Widen(AsciiField(AsBytes(identity.model))))};
}

std::vector<Volume> FindVolumes() {
  std::vector<Volume> fixed;
  std::vector<Volume> removable;
  for (const efi::Handle handle : LocateHandles<efi::SimpleFileSystemProtocol>()) {
    auto path = DevicePath::OfHandle(handle);
    if (!path) continue;
    const bool on_usb = IsOnUsb(*path);
    const String name = on_usb ? u"USB Drive" : AtaModel(*path).value_or(u"Hard Drive");
    (on_usb ? removable : fixed).push_back({path->AppendFile(kDefaultLoader), u"UEFI: " + name});
  }
  fixed.insert(fixed.end(), removable.begin(), removable.end());
  return fixed;
}

std::vector<uint16_t> DiskOptionNumbers() {
  return ReadArray<uint16_t>(GetVariable(kDiskOptionsName, kBoardGuid).value_or({}));
}

// The number alone proves nothing: someone may have deleted the option and reused it.
bool WasMadeHere(const LoadOption& option, const std::vector<uint16_t>& numbers) {
  return Contains(numbers, option.number) && option.description.starts_with(u"UEFI: ");
}

}  // namespace

void UpdateDiskBootOptions() {
  const std::vector<LoadOption> options = kBootOptions.RemoveRepeats(kBootOptions.List());
  const std::vector<Volume> volumes = FindVolumes();
  const std::vector<uint16_t> old_numbers = DiskOptionNumbers();

  std::vector<uint16_t> numbers;
  for (const LoadOption& option : options) {
    const bool present = Contains(volumes, option.path, &Volume::loader);
    if (present || !WasMadeHere(option, old_numbers)) continue;
    // One that could not be removed stays ours, for the next start to remove.
    if (const Status removed = kBootOptions.Remove(option.number); Failed(removed)) {
      DebugError("board: boot option %x not removed: %r", option.number, removed);
      numbers.push_back(option.number);
    }
  }
  for (const Volume& volume : volumes) {
    const auto known = std::ranges::find(options, volume.loader, &LoadOption::path);
    if (known != options.end()) {
      if (WasMadeHere(*known, old_numbers)) numbers.push_back(known->number);
    } else if (const auto added = kBootOptions.Add(volume.description, volume.loader)) {
      numbers.push_back(*added);
    } else {
      DebugError("board: no boot option for %s: %r", volume.description, added.error());
    }
  }
  if (numbers != old_numbers) {
    ReportIfFailed(
        SetVariable(kDiskOptionsName, kBoardGuid, kVariableStoredBootOnly, ElementBytes(numbers)),
        "board: disk boot options not noted");
  }
}

void PublishDefaultBootOrder() {
  enum class Place { InstalledSystem, Volume, Network };
  const std::vector<uint16_t> disks = DiskOptionNumbers();
  const auto rank = [&](const LoadOption& option) {
    const auto disk = std::ranges::find(disks, option.number);
    const Place place = disk != disks.end()        ? Place::Volume
                        : IsOnNetwork(option.path) ? Place::Network
                                                   : Place::InstalledSystem;
    return std::tuple{option.IsHidden(), place, disk - disks.begin(), option.number};
  };
  std::vector<LoadOption> options = kBootOptions.List();
  std::ranges::sort(options, {}, rank);

  std::vector<uint16_t> order;
  for (const LoadOption& option : options) order.push_back(option.number);
  ReportIfFailed(SetVariableUnlessHeld(u"DefaultBootOrder", kDefaultBootOrderGuid,
                                       kVariableBootOnly, ElementBytes(order)),
                 "board: default boot order not stored");
}

}  // namespace board
