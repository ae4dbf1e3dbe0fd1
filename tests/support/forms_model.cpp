/*
 * Fills the engine's global forms model and string handle without running the driver's entry.
 * AddFormSet parses a package into the model, loading the board's generated data first if the
 * model has no pages, and Control then finds a question in the result.
 */
#include "tests/support/forms_model.h"

#include "engine/forms/parser/form_set_parser.h"
#include "engine/forms/setup_data.h"
#include "engine/strings/hii_strings.h"
#include "platform/debug.h"
#include "platform/protocol.h"
#include "tests/firmware/firmware.h"
#include "tests/firmware/service.h"
#include "tests/support/paths.h"

namespace test {

void RegisterEngineStrings() {
  fake::Firmware& firmware = fake::Firmware::Get();
  // Must come first: the package list is read back from the image handle just below.
  firmware.AttachDriverStrings();
  auto* database = LocateProtocol<efi::HiiDatabaseProtocol>();
  fake::Must(
      database->NewPackageList(database, HandleProtocol<efi::HiiPackageListHeader>(firmware.image),
                               nullptr, &engine::EngineHiiHandle()),
      "engine strings");
}

void UseBoardSetupData() {
  auto data = engine::ParseSetupData(ReadFile(GeneratedPath("setup_data.bin")));
  if (!data) Panic("The generated SetupData does not parse");
  engine::IndexSetupData(*std::move(data));
}

Status AddFormSet(ByteVector package, efi::HiiHandle handle) {
  if (engine::Forms().pages.empty()) UseBoardSetupData();
  const auto read_string = [handle](StringId id) { return engine::ReadHiiString(handle, id); };
  return engine::ParseFormSet(engine::Forms(),
                              TRY(engine::FormSetPackage::From(std::move(package))),
                              {.handle = handle, .read_string = read_string});
}

engine::ControlRecord& Control(ifr::QuestionId id) {
  for (engine::PageRecord& page : engine::Forms().pages) {
    for (engine::ControlRecord& control : page.controls) {
      // Skips pages that no form set is bound to and controls without an opcode. Ids can repeat
      // between form sets; the earliest page in the model wins.
      if (page.hii_handle && control.opcode && control.question_id == id) return control;
    }
  }
  Panic("No control has that question id");
}

}  // namespace test
