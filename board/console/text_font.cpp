#include "board/console/text_font.h"

#include "board/guids.h"
#include "board/package_list.h"
#include "platform/firmware_file.h"
#include "platform/protocol.h"

namespace board {

Status InstallTextFont() {
  auto* database = LocateProtocol<efi::HiiDatabaseProtocol>();
  if (!database) return Status::NotFound;
  const PoolBuffer font = TRY(ReadFirmwareSection(kTextFontFileGuid, efi::SectionType::Raw));
  efi::HiiHandle handle = nullptr;
  return database->NewPackageList(database, PackageList{kTextFontFileGuid, font.View()}.Raw(),
                                  nullptr, &handle);
}

}  // namespace board
