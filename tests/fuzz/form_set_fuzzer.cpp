// A forms package: checked, parsed into pages and controls, and each control's conditions and
// default evaluated, as the browser does before it shows a page.
#include "engine/expressions/conditions.h"
#include "engine/expressions/evaluator.h"
#include "engine/forms/model.h"
#include "engine/forms/parser/form_set_package.h"
#include "engine/forms/parser/form_set_parser.h"
#include "tests/fuzz/fake_firmware_records.h"
#include "tests/fuzz/fuzz_input.h"

namespace {

// Stands for a package list that holds no strings.
const efi::HiiHandle kHandle = reinterpret_cast<efi::HiiHandle>(0x1000);

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fake::Firmware::Get();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::ForgetFirmwareRecords();
  Bytes input = fuzz::AsInput(data, size);
  const auto package = engine::FormSetPackage::From(ToVector(input));
  if (!package) return 0;
  engine::FormsModel& model = engine::Forms();
  model = engine::FormsModel{.pages{1}};
  const auto no_strings = [](StringId) { return Result<String>{Status::NotFound}; };
  if (!Succeeded(engine::ParseFormSet(model, *package, {kHandle, no_strings}))) return 0;
  for (const engine::PageRecord& page : model.pages) {
    if (page.parent >= model.pages.size()) __builtin_trap();
    for (const engine::ControlRecord& control : page.controls) {
      if (!control.opcode) continue;
      engine::EvaluateControlCondition(control);
      (void)engine::EvaluateControlDefault(control);
    }
  }
  return 0;
}
