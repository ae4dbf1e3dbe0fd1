#include <algorithm>

#include "frontend/tools/file_access.h"
#include "netupdate/client/client_state.h"
#include "netupdate/client/http_client.h"
#include "netupdate/client/zip_member.h"
#include "platform/debug.h"
#include "platform/device_path.h"
#include "platform/efi/storage.h"
#include "platform/firmware.h"
#include "platform/protocol.h"
#include "platform/text.h"

namespace {

// A drive on a USB port: an ACPI root, a PCI bridge or device, then the USB node.
bool IsUsbVolume(efi::Handle handle) {
  const auto path = DevicePath::OfHandle(handle);
  if (!path) return false;
  const auto nodes = path->Nodes();
  return nodes.size() >= 3 && nodes[0].kind == efi::DevicePathKind::Acpi &&
         nodes[1].kind == efi::DevicePathKind::Pci && nodes[2].kind == efi::DevicePathKind::Usb;
}

StringView DownloadName() {
  const String& name = Client().download_file_name;
  return name.empty() ? kDefaultDownloadFileName : StringView{name};
}

// Writes the data as the whole of the file, replacing what was there.
Status WriteFileOnVolume(efi::Handle handle, StringView name, Bytes data) {
  switch (frontend::ReplaceFileOnVolume(handle, name, data)) {
    case frontend::FileWrite::Written: return Status::Success;
    case frontend::FileWrite::NotCreated: return Status::WriteProtected;
    case frontend::FileWrite::Incomplete: return Status::VolumeFull;
  }
  return Status::DeviceError;
}

}  // namespace

Status UnzipRom(HttpConnection& connection) {
  DebugPrint("Unzip ROM \n");
  HTTP_CONTEXT& context = connection.context;
  const auto member = ParseZipLocalHeader(connection.zip.View());
  if (!member) {
    DebugError("%a", member.error());
    return Status::VolumeCorrupted;
  }
  auto output = PoolBuffer::Allocate(member->uncompressed_size);
  if (!output) return output.error();
  const auto crc = InflateZipMember(*member, output->MutableView());
  if (!crc) {
    DebugError("%a", crc.error());
    return Status::VolumeCorrupted;
  }
  if (*crc != member->crc32) {
    DebugError("Check CRC32 error: %x != %x\n", *crc, member->crc32);
    return Status::CrcError;
  }
  DebugPrint("Check CRC32 ok!!\n");
  connection.rom = *std::move(output);
  context.ROM = connection.rom.data();
  context.RomSize = connection.rom.size();
  const String name = DownloadFileName(member->name);
  CopyTerminated(context.outFileName, name);
  Client().download_file_name = name;
  return Status::Success;
}

Status CopyFileToUSB(HttpConnection& connection, bool unzipped) {
  DebugPrint("CopyFileToUSB\n");
  const Bytes data = unzipped ? connection.rom.View() : connection.zip.View();
  // Without a USB drive there is nothing to copy to; a drive that took no copy is a failure,
  // whatever the drives after it did.
  Status first_failure = Status::Success;
  for (const efi::Handle handle : LocateHandles<efi::SimpleFileSystemProtocol>()) {
    if (!IsUsbVolume(handle)) continue;
    const Status status = WriteFileOnVolume(handle, DownloadName(), data);
    if (Failed(status)) DebugError("CopyFileToUSB write fail = %r\n", status);
    if (Failed(status) && Succeeded(first_failure)) first_failure = status;
  }
  return first_failure;
}

Status Download_File(NET_DOWNLOAD_PROTOCOL* This, const char* host_name, const char* path,
                     uint8_t unzip, uint8_t copy_to_usb, uint8_t** image, uint64_t* image_size) {
  DebugPrint("Download_File\n");
  HttpConnection* connection = This ? ConnectionOf(This->Context) : nullptr;
  if (!path || !host_name || !connection || !connection->command.Tcp4)
    return Status::InvalidParameter;
  HTTP_CONTEXT& context = connection->context;
  Status status = HTTP_GET(context, host_name, path);
  if (Failed(status)) {
    DebugError("HTTP_GET File cmd Fail\n");
    return status;
  }
  status = HTTP_RecieveFile(context, connection->command, connection->zip);
  if (Failed(status)) {
    DebugError("HTTP_RecieveFile Fail\n");
    return status;
  }
  context.ZipData = connection->zip.data();
  context.zipRomSize = connection->zip.size();
  DebugPrint("HTTPptr->zipRomSize = %d\n", context.zipRomSize);
  if (unzip) {
    status = UnzipRom(*connection);
    if (image) *image = context.ROM;
    if (image_size) *image_size = context.RomSize;
    if (Failed(status)) {
      DebugError("File Unzip fail, Status = %r\n", status);
      return status;
    }
  }
  // A copy that failed is told as such, though the image itself came in: the user counts on
  // finding it on the drive.
  if (copy_to_usb) TRY(CopyFileToUSB(*connection, unzip != 0));
  return status;
}
