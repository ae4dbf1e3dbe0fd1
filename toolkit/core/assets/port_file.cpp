#include "toolkit/core/assets/port_file.h"

#include <algorithm>

#include "platform/efi/loaded_image.h"
#include "platform/protocol.h"
#include "platform/text.h"
#include "resources/built_in_font.h"

namespace toolkit {
namespace {

using FileHandle = std::unique_ptr<efi::FileProtocol, PortFileClose>;

constexpr StringView kScheme = u"file://";
// A volume's number is a single digit.
constexpr size_t kReachableVolumes = 10;
// The position that UEFI takes for the end of a file.
constexpr uint64_t kEndOfFile = ~uint64_t{0};

// One place to look for a file.
struct Location {
  size_t volume;
  String path;
};

bool StartsWithIgnoreCase(StringView text, StringView prefix) {
  return EqualsIgnoreCase(text.substr(0, prefix.size()), prefix);
}

// Understands "fs1:\path".
std::optional<Location> ParseVolumePath(StringView text) {
  constexpr StringView kPrefix = u"fs";
  constexpr StringView kSeparator = u":\\";
  const size_t colon = text.find(kSeparator);
  if (!StartsWithIgnoreCase(text, kPrefix) || colon == StringView::npos ||
      colon + kSeparator.size() == text.size()) {
    return std::nullopt;
  }
  const auto volume = ParseUnsigned(text.substr(kPrefix.size(), colon - kPrefix.size()));
  if (!volume) return std::nullopt;
  return Location{*volume, String{text.substr(colon + 1)}};
}

std::vector<Location> ListLocations(StringView name, std::span<const efi::Handle> volumes) {
  volumes = volumes.first(std::min(volumes.size(), kReachableVolumes));
  const auto* image = HandleProtocol<efi::LoadedImageProtocol>(ImageHandle());
  const efi::Handle own_device = image ? image->device_handle : nullptr;
  const size_t own = std::find(volumes.begin(), volumes.end(), own_device) - volumes.begin();
  const String path = u"\\" + String{name};

  std::vector<Location> locations;
  if (own < volumes.size()) locations.push_back({own, path});
  if (const auto named = ParseVolumePath(name)) locations.push_back(*named);
  for (size_t volume = 0; volume < volumes.size(); ++volume) {
    if (volume != own) locations.push_back({volume, path});
  }
  return locations;
}

Result<PortFile> OpenOnVolume(efi::Handle volume, const String& path, efi::FileMode mode) {
  auto* file_system = HandleProtocol<efi::SimpleFileSystemProtocol>(volume);
  if (!file_system) return Status::NotFound;
  efi::FileProtocol* opened = nullptr;
  TRY(file_system->OpenVolume(file_system, &opened));
  const FileHandle root{opened};
  TRY(root->Open(root.get(), &opened, path.c_str(), mode, efi::FileAttribute::None));

  PortFile result{.file = FileHandle{opened}};
  TRY(opened->SetPosition(opened, kEndOfFile));
  TRY(opened->GetPosition(opened, &result.size));
  TRY(opened->SetPosition(opened, 0));
  return result;
}

}  // namespace

std::optional<PortFile> PortFileOpen(std::string_view name, efi::FileMode mode) {
  if (name == kBuiltInFontName) {
    return PortFile{.memory = BuiltInFontFile(), .size = BuiltInFontFile().size()};
  }
  const String wide_name = Widen(name);
  if (!StartsWithIgnoreCase(wide_name, kScheme)) return std::nullopt;

  const std::vector<efi::Handle> volumes = LocateHandles<efi::SimpleFileSystemProtocol>();
  for (const Location& place : ListLocations(wide_name.substr(kScheme.size()), volumes)) {
    if (place.volume >= volumes.size()) continue;
    if (auto file = OpenOnVolume(volumes[place.volume], place.path, mode)) return std::move(*file);
  }
  return std::nullopt;
}

std::optional<PortFile> PortFileOpenForRead(std::string_view name) {
  return PortFileOpen(name, efi::FileMode::Read);
}

size_t PortFileRead(PortFile& file, MutableBytes buffer) {
  size_t count = buffer.size();
  if (file.file) {
    if (Failed(file.file->Read(file.file.get(), &count, buffer.data()))) return 0;
  } else {
    if (count > file.size - file.position) return 0;
    std::copy_n(file.memory.data() + file.position, count, buffer.data());
  }
  file.position += count;
  return count;
}

Status PortFileSeek(PortFile& file, int64_t offset, SeekOrigin origin) {
  // A place before the start wraps around to one far beyond the end.
  uint64_t position = file.size;
  if (origin == SeekOrigin::Start) position = offset;
  if (origin == SeekOrigin::Current) position = file.position + offset;
  if (position > file.size) return Status::InvalidParameter;

  if (file.file) TRY(file.file->SetPosition(file.file.get(), position));
  file.position = position;
  return Status::Success;
}

}  // namespace toolkit
