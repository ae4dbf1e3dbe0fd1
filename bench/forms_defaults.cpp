// Parses one driver's form set of QUESTIONS questions into the forms model, builds the variable
// cache and both default arrays, and prints how long that took. One run to a process, since the
// engine's state lasts from power-on to boot.
//
//   bench_forms QUESTIONS

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "engine/strings/hii_strings.h"
#include "engine/strings/languages.h"
#include "engine/variables/defaults.h"
#include "engine/variables/variable_cache.h"
#include "engine/variables/variable_store.h"
#include "platform/byte_writer.h"
#include "platform/protocol.h"
#include "platform/variable.h"
#include "tests/firmware/firmware.h"
#include "tests/support/config_driver.h"
#include "tests/support/forms_model.h"
#include "tests/support/ifr_builder.h"

namespace {

constexpr Guid kFormSet{"3E8F0B6A-5D21-4C7E-9A43-1B6C2D8E7F05"};
constexpr ifr::VarStoreId kStore = 1;
constexpr uint16_t kQuestionsPerForm = 50;
constexpr uint16_t kManufacturing = 1;

// A form set the way drivers write them: forms of fifty questions, a mix of numbers, choices and
// switches with their defaults, some under a condition on the question before.
ByteVector FormSetOf(uint16_t questions) {
  test::Ifr forms;
  forms.FormSet(kFormSet).VarStore(kStore, kFormSet, "Bench", questions);
  for (uint16_t i = 0; i < questions; ++i) {
    if (i % kQuestionsPerForm == 0) {
      if (i > 0) forms.End();
      forms.Form(static_cast<ifr::FormId>(i / kQuestionsPerForm + 1));
    }
    const test::Question question{
        .id = static_cast<ifr::QuestionId>(i + 1), .store = kStore, .offset = i};
    const bool conditional = i % 10 == 5;
    if (conditional) forms.SuppressIf().EqIdVal(i, 0);
    switch (i % 3) {
      case 0:
        forms.Numeric(question, ifr::ValueType::Uint8, 0, 200, 1).Default(0, i % 200);
        forms.Default(kManufacturing, (i + 1) % 200).End();
        break;
      case 1:
        forms.OneOf(question)
            .Option(0, 0)
            .Option(0, 1, ifr::OneOfOption::kDefault)
            .Option(0, 2)
            .End();
        break;
      default: forms.Checkbox(question, ifr::Checkbox::kDefault).End(); break;
    }
    if (conditional) forms.End();
  }
  return forms.End(2).Package();
}

uint8_t ExpectedDefault(uint16_t index) {
  constexpr uint8_t kOptionDefault = 1;
  constexpr uint8_t kCheckboxDefault = 1;
  switch (index % 3) {
    case 0: return index % 200;
    case 1: return kOptionDefault;
    default: return kCheckboxDefault;
  }
}

Status PowerOn() {
  test::RegisterEngineStrings();
  engine::LanguageList() = {{.code = "en-US"}};
  test::UseBoardSetupData();
  const engine::VariableRecord& language = *engine::GetVariableRecord(engine::variable::kLanguage);
  return SetVariable(language.name, language.guid, language.attributes,
                     ByteWriter{}.WriteAsciiString("en-US").View());
}

}  // namespace

int main(int argc, char** argv) {
  const int questions = argc == 2 ? std::atoi(argv[1]) : 0;
  if (questions <= 0 || questions > UINT16_MAX) {
    std::fprintf(stderr, "usage: bench_forms QUESTIONS\n");
    return EXIT_FAILURE;
  }
  if (Failed(PowerOn())) {
    std::fprintf(stderr, "bench_forms: the language was not stored\n");
    return EXIT_FAILURE;
  }
  const ByteVector package = FormSetOf(static_cast<uint16_t>(questions));
  test::ConfigDriver driver{package};
  driver.buffer.resize(questions);

  const auto start = std::chrono::steady_clock::now();
  Status status = test::AddFormSet(package, driver.hii_handle);
  if (!Failed(status)) status = engine::BuildVariableCache();
  if (!Failed(status)) status = engine::BuildDefaultArrays();
  const std::chrono::duration<double, std::micro> took = std::chrono::steady_clock::now() - start;

  // The last question's default must have reached the array, or nothing was measured.
  const engine::ControlRecord& last = test::Control(static_cast<ifr::QuestionId>(questions));
  const ByteVector& defaults = engine::StandardDefaults()[last.variable];
  if (Failed(status) || defaults.size() < static_cast<size_t>(questions) ||
      defaults[questions - 1] != ExpectedDefault(questions - 1)) {
    std::fprintf(stderr, "bench_forms: the form set did not parse, or has no defaults\n");
    return EXIT_FAILURE;
  }
  std::printf("parse-and-defaults %.0f\n", took.count());
  return EXIT_SUCCESS;
}
