/*
 * Fakes the loading, starting and unloading of images, with a test's functions as their code. Add
 * registers a program under a key of bytes, either a device path or the contents of a buffer. Load
 * looks up the key and installs a loaded-image protocol on a new handle; Start and Unload find the
 * image by that handle.
 */
#include "tests/firmware/service.h"

namespace fake {

void Images::Install(efi::BootServices& services) {
  services.LoadImage = [](bool, efi::Handle parent, const efi::DevicePathProtocol* raw_path,
                          const void* source, size_t size, efi::Handle* image) {
    const DevicePath path = DevicePath::FromRaw(raw_path);
    The().images.attempts.push_back(path);
    TRY(Called("LoadImage"));
    const Bytes key = source ? Bytes{static_cast<const uint8_t*>(source), size} : path.View();
    const Status status = The().images.Load(parent, path, key, image);
    // A caller that supplied the buffer gets LoadError for unknown contents; NotFound is left for
    // paths.
    return source && status == Status::NotFound ? Status::LoadError : status;
  };
  services.StartImage = [](efi::Handle image, size_t* exit_data_size, char16_t** exit_data) {
    if (exit_data_size) *exit_data_size = 0;
    if (exit_data) *exit_data = nullptr;
    TRY(Called("StartImage"));
    return The().images.Start(image);
  };
  services.UnloadImage = [](efi::Handle image) {
    TRY(Called("UnloadImage"));
    return The().images.Unload(image);
  };
}

void Images::Add(const DevicePath& path, Entry entry, Status load_status) {
  Add(path.View(), std::move(entry), load_status);
}

void Images::Add(Bytes contents, Entry entry, Status load_status) {
  // Goes to the front, so the latest program added under a key wins the search in Load.
  programs_.insert(programs_.begin(), {ToVector(contents), std::move(entry), load_status});
}

Status Images::Load(efi::Handle parent, const DevicePath& path, Bytes key, efi::Handle* image) {
  const auto program = std::ranges::find(programs_, ToVector(key), &Program::key);
  if (program == programs_.end()) return Status::NotFound;
  // Other failures stop here with nothing loaded. SecurityViolation goes on, so the caller gets
  // both a handle and the error.
  if (program->load_status != Status::SecurityViolation) TRY(program->load_status);

  // If no device matches, the device handle is null and the whole path serves as the file path.
  const auto device =
      LocateDevicePath(efi::DevicePathProtocol::kGuid, path).value_or({nullptr, path});
  // The protocol's address is published, so the record lives in a std::list, where it does not
  // move.
  Loaded& loaded = loaded_.emplace_back(nullptr, *program, path, device.remaining);
  loaded.protocol = {.parent_handle = parent,
                     .system_table = &SystemTable(),
                     .device_handle = device.handle,
                     .file_path = loaded.file_path.Raw(),
                     .image_code_type = efi::MemoryType::LoaderCode,
                     .image_data_type = efi::MemoryType::LoaderData};
  TRY(InstallProtocol(loaded.handle, &loaded.protocol));
  *image = loaded.handle;
  return program->load_status;
}

Status Images::Start(efi::Handle image) {
  const auto loaded = std::ranges::find(loaded_, image, &Loaded::handle);
  if (loaded == loaded_.end()) return Status::InvalidParameter;
  // An image loaded with SecurityViolation is refused here, stays loaded and is not recorded as
  // started.
  TRY(loaded->program.load_status);
  started.push_back(loaded->path);
  const Status status = loaded->program.entry(image);
  // A failed entry unloads its image; a successful one stays loaded.
  if (Failed(status)) Must(Unload(image), "unload");
  return status;
}

Status Images::Unload(efi::Handle image) {
  const auto loaded = std::ranges::find(loaded_, image, &Loaded::handle);
  if (loaded == loaded_.end()) return Status::InvalidParameter;
  Must(UninstallProtocol(image, &loaded->protocol), "uninstall");
  loaded_.erase(loaded);
  return Status::Success;
}

}  // namespace fake
