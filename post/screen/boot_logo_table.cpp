#include "post/screen/boot_logo_table.h"

#include <algorithm>
#include <numeric>

#include "platform/byte_writer.h"
#include "platform/debug.h"
#include "platform/pool.h"
#include "platform/protocol.h"
#include "post/screen/graphics_modes.h"
#include "post/screen/screen_picture.h"

namespace post {
namespace {

constexpr efi::AcpiTableHeader kTableHeader{
    .signature = {'B', 'G', 'R', 'T'},
    .length = sizeof(efi::BootLogoTable),
    .revision = 1,
    .checksum = 0,
    .oem_id = {'K', 'E', 'S', 'T', 'R', 'A'},
    .oem_table_id = "H L V ",
    .oem_revision = 0x01072009,
    .creator_id = {'H', 'L', 'V', ' '},
    .creator_revision = 0x00010013,
};

constexpr size_t kLeastImageBuffer = 4 << 20;
constexpr size_t kBytesPerPixel = 3;

struct [[gnu::packed]] BmpHeader {
  char signature[2] = {'B', 'M'};
  uint32_t file_size = 0;
  uint32_t reserved = 0;
  uint32_t pixel_offset = 54;
  uint32_t header_size = 40;
  uint32_t width = 0;
  uint32_t height = 0;
  uint16_t planes = 1;
  uint16_t bits_per_pixel = 8 * kBytesPerPixel;
  uint32_t compression = 0;
  uint32_t image_size = 0;
  uint32_t unused[4] = {};
};
static_assert(sizeof(BmpHeader) == 54);

Result<PoolBuffer> CaptureLogoAsBmp(const gfx::IntRect& area) {
  const std::optional<gfx::Bitmap> logo = ReadScreenArea(area);
  if (!logo) return Status::NotFound;
  BmpHeader header;
  header.width = logo->width();
  header.height = logo->height();
  // More than the padded rows need, as consumers of this table have always seen it.
  header.image_size = (header.width + header.width % 4) * header.height * kBytesPerPixel;
  header.file_size = sizeof header + header.image_size;

  PoolBuffer file =
      TRY(PoolBuffer::Allocate(std::max<size_t>(header.file_size, kLeastImageBuffer)));
  TRY(WriteAt(file.MutableView(), 0, header));
  const size_t row_size = AlignUp(header.width * kBytesPerPixel, 4);
  for (int row = 0; row < logo->height(); ++row) {
    uint8_t* out = file.data() + sizeof header + (logo->height() - 1 - row) * row_size;
    for (const gfx::Pixel pixel : std::span{logo->Row(row), header.width}) {
      out = std::copy_n(AsBytes(pixel).begin(), kBytesPerPixel, out);
    }
  }
  return file;
}

void SetChecksum(efi::BootLogoTable& table) {
  const Bytes bytes = AsBytes(table);
  table.header.checksum -= static_cast<uint8_t>(std::accumulate(bytes.begin(), bytes.end(), 0u));
}

}  // namespace

PublishedTable& PublishedBootLogo() {
  // The published logo table, made on first use and reached only through this function.
  static PublishedTable published;
  return published;
}

void PublishBgrt(const gfx::IntRect& logo) {
  auto* acpi = LocateProtocol<efi::AcpiTableProtocol>();
  if (!acpi) return;
  Result<PoolBuffer> image = CaptureLogoAsBmp(logo);
  if (!image) return;
  efi::BootLogoTable table{.header = kTableHeader,
                           .version = 1,
                           .displayed = 1,
                           .image_type = 0,
                           .image_address = reinterpret_cast<uintptr_t>(image->data()),
                           .image_x = static_cast<uint32_t>(logo.left),
                           .image_y = static_cast<uint32_t>(logo.top)};
  SetChecksum(table);
  PoolPtr<uint8_t> kept = CopyToPool(AsBytes(table));
  size_t key = 0;
  if (!kept || Failed(acpi->InstallAcpiTable(acpi, kept.get(), sizeof table, &key))) return;
  image->Release();
  PublishedBootLogo() = {reinterpret_cast<efi::BootLogoTable*>(kept.release()), key};
}

void InstallBgrtTable() {
  auto& [table, key] = PublishedBootLogo();
  if (!table) return;
  table->displayed = 0;
  SetChecksum(*table);
  auto* acpi = LocateProtocol<efi::AcpiTableProtocol>();
  if (!acpi || Failed(acpi->UninstallAcpiTable(acpi, key))) return;
  ReportIfFailed(acpi->InstallAcpiTable(acpi, table, sizeof *table, &key),
                 "Boot logo table not installed again");
}

void RemoveBgrtTable() {
  PublishedTable& published = PublishedBootLogo();
  if (!published.table) return;
  auto* acpi = LocateProtocol<efi::AcpiTableProtocol>();
  if (!acpi || Failed(acpi->UninstallAcpiTable(acpi, published.key))) return;
  FreePoolData(reinterpret_cast<void*>(published.table->image_address));
  FreePoolData(published.table);
  published = {};
}

void HideLogo() {
  ClearGraphicsScreen();
  InstallBgrtTable();
}

}  // namespace post
