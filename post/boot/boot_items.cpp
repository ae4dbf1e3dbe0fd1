#include "post/boot/boot_items.h"

#include <algorithm>

#include "engine/boot/legacy_dev_order.h"
#include "engine/forms/control_ifr.h"
#include "engine/ifr/accessors.h"
#include "engine/strings/hii_strings.h"
#include "engine/strings/languages.h"
#include "engine/variables/variable_cache.h"
#include "platform/byte_writer.h"
#include "platform/protocol.h"
#include "platform/protocols/post_manager.h"
#include "platform/variable.h"
#include "post/boot/boot_now.h"
#include "post/boot/boot_options.h"
#include "post/boot/legacy_groups.h"
#include "post/post_state.h"
#include "resources/string_id.h"

namespace post {
namespace {

using engine::ControlRecord;

struct Choice {
  StringId text;
  uint16_t value;
  bool is_default = false;
};

// The ids that the options' names have in the package of the last question filled.
struct ChoiceStrings {
  efi::HiiHandle handle = nullptr;
  std::vector<StringId> ids;
  StringId disabled = engine::kNoString;
};

ChoiceStrings& ChoiceStringsOf(OptionKind kind) {
  // The strings of the rows, added once to the package and reused.
  static ChoiceStrings boot;
  static ChoiceStrings driver;
  return kind == OptionKind::Boot ? boot : driver;
}

// A text of the language question, copied to the engine's package once, however often the
// question is built again.
struct MovedText {
  efi::HiiHandle handle = nullptr;
  StringId from{};
  StringId to = engine::kNoString;
};

MovedText& MovedTextOf(efi::HiiHandle handle, StringId id) {
  // Texts moved to new ids, kept so that each is moved once.
  static std::vector<MovedText> moved;
  const auto found = std::ranges::find_if(
      moved, [&](const MovedText& text) { return text.handle == handle && text.from == id; });
  return found != moved.end() ? *found : moved.emplace_back(handle, id);
}

uint16_t DisabledMarker(OptionKind kind) {
  const engine::DisabledMarkers& markers = engine::OrderDisabledMarkers();
  return kind == OptionKind::Boot ? markers.boot_order : markers.driver_order;
}

template <class Field>
void PatchQuestion(ControlRecord& control, size_t offset, Field value) {
  engine::PatchOpcode(control, control.opcode, offset, AsBytes(value));
}

void ReplaceOptions(ControlRecord& control, std::span<const Choice> choices) {
  constexpr uint8_t kSixteenBitValue = 0x01;
  constexpr uint8_t kOptionSize = sizeof(ifr::OneOfOption) + sizeof(uint16_t);
  if (!control.opcode) return;
  ByteVector question = ToVector(control.opcode.bytes());
  question[1] |= ifr::Header::kScopeBit;

  ByteWriter out;
  out.WriteBytes(question);
  for (const Choice& choice : choices) {
    const uint8_t flags = kSixteenBitValue | (choice.is_default ? ifr::OneOfOption::kDefault : 0);
    out.Write(ifr::OneOfOption{
                  {ifr::Op::OneOfOption, kOptionSize}, choice.text, flags, ifr::ValueType::Uint16})
        .Write(choice.value);
  }
  out.Write(ifr::Header{ifr::Op::End, sizeof(ifr::Header)});
  engine::ReplaceControlOpcode(control, out.View());
  control.help = engine::GetHelpStringId(control.opcode);
}

// One for all the rows of a list, however often they are built.
StringId DisabledString(OptionKind kind, efi::HiiHandle handle) {
  ChoiceStrings& strings = ChoiceStringsOf(kind);
  if (strings.handle != handle) strings = {handle, {}};
  if (strings.disabled == engine::kNoString) {
    strings.disabled = engine::CopyStringInEachLanguage(
        engine::EngineHiiHandle(), StringId::Disabled, handle, engine::kNewString);
  }
  return strings.disabled;
}

void ReplaceOptionsAndDisabled(ControlRecord& control, std::vector<Choice> choices,
                               OptionKind kind) {
  choices.push_back({DisabledString(kind, control.hii_handle), DisabledMarker(kind)});
  ReplaceOptions(control, choices);
}

// After an edit the name gets a new id, so that the rows shown before keep their texts.
StringId GetChoiceString(OptionKind kind, efi::HiiHandle handle, size_t index) {
  ChoiceStrings& strings = ChoiceStringsOf(kind);
  if (strings.handle != handle) strings = {handle, {}};
  strings.ids.resize(OptionList(kind).size(), engine::kNoString);

  const String name = GetBootOptionName(OptionList(kind)[index]);
  StringId& id = strings.ids[index];
  const bool known = id != engine::kNoString;
  if (known && engine::GetHiiString(handle, id) == name) return id;
  id = known && !engine::State().values_changed ? engine::SetStringAllLanguages(handle, id, name)
                                                : engine::AddStringInAllLanguages(handle, name);
  return id;
}

void FillOptionChoices(OptionKind kind, ControlRecord& control, uint16_t selected) {
  std::vector<Choice> choices;
  for (size_t index = 0; index < OptionList(kind).size(); ++index) {
    const BootOptionRecord& option = OptionList(kind)[index];
    if (option.IsHidden()) continue;
    choices.push_back({GetChoiceString(kind, control.hii_handle, index), option.option_number,
                       index == selected});
  }
  ReplaceOptionsAndDisabled(control, std::move(choices), kind);
}

std::string ReadLanguageCodes() {
  for (const StringView name : {u"PlatformLangCodes", u"PlatformLang"}) {
    const ByteVector value = GetVariable(name, efi::kGlobalVariableGuid).value_or({});
    if (!engine::SplitLanguages(AsciiField(value)).empty()) return std::string{AsciiField(value)};
  }
  return std::string{engine::kDefaultLanguage};
}

// Takes the option out of its list and its cached order. False when there is no such pair.
bool RemoveOption(OptionKind kind, uint16_t number, engine::VariableIndex order_variable) {
  engine::OptionOrder order = ReadArray<uint16_t>(engine::CopyCachedVariable(order_variable));
  if (order.empty() || !FindOption(kind, number)) return false;
  std::erase_if(OptionList(kind), [number](const BootOptionRecord& option) {
    return option.option_number == number;
  });
  ChoiceStringsOf(kind) = {};  // They go by position in the list.

  auto entry = std::find(order.begin(), order.end(), number);
  if (entry == order.end()) entry = std::find(order.begin(), order.end(), DisabledMarker(kind));
  if (entry != order.end()) order.erase(entry);
  MoveHiddenOptionsBack(kind, order);
  engine::VariableCache()[order_variable] = ToVector(ElementBytes(order));
  return true;
}

// The record is gone for good, so its count goes to the store as well as the cache: a discard,
// which reads the stores again, would otherwise bring back a row for an option that is no more.
Status WriteCount(engine::VariableIndex variable, size_t count) {
  return engine::WriteVariable(variable, AsBytes(static_cast<uint16_t>(count)));
}

Status ReportSuccess(PostManagerProtocol& post_manager, StringId message) {
  uint8_t button = 0;
  return post_manager.PostMessageBox(engine::GetHiiString(StringId::SuccessTitle).c_str(),
                                     engine::GetHiiString(message).c_str(), MessageBoxType::Ok,
                                     &button);
}

StringId OwnNameOf(std::string_view code) {
  for (const auto& [own_code, name] : kOwnLanguageNames)
    if (own_code == code) return name;
  return engine::kNoString;
}

}  // namespace

void BuildLanguageList() {
  const std::string all_codes = ReadLanguageCodes();
  const std::vector<std::string_view> codes = engine::SplitLanguages(all_codes);
  std::vector<engine::Language>& languages = engine::LanguageList();
  if (std::equal(
          codes.begin(), codes.end(), languages.begin(), languages.end(),
          [](std::string_view code, const auto& language) { return code == language.code; })) {
    return;
  }
  languages.clear();
  for (const std::string_view code : codes) languages.push_back({std::string{code}});
}

void NameLanguages() {
  const efi::HiiHandle strings = engine::EngineHiiHandle();
  for (engine::Language& language : engine::LanguageList()) {
    if (language.name.empty())
      language.name = engine::GetHiiString(strings, StringId::LanguageName, language.code);
  }
}

void FillLanguageOptions(ControlRecord& control) {
  // The engine's package holds the names of its own languages under one id each. Others get their
  // ids only here: a boot that never shows the question spares itself a string for every such name
  // in every language.
  NameLanguages();
  const efi::HiiHandle strings = engine::EngineHiiHandle();
  std::vector<Choice> choices;
  for (engine::Language& language : engine::LanguageList()) {
    if (language.name_id == engine::kNoString) language.name_id = OwnNameOf(language.code);
    if (language.name_id == engine::kNoString)
      language.name_id = engine::AddStringInAllLanguages(strings, language.name);
    choices.push_back({language.name_id, static_cast<uint16_t>(choices.size())});
  }
  ReplaceOptions(control, choices);

  // The names are in the engine's package, so the question moves there with its own texts.
  // Each language takes its own text, so the row follows a change of language.
  const auto move_text = [&](StringId id) {
    MovedText& moved = MovedTextOf(control.hii_handle, id);
    const bool stale =
        moved.to == engine::kNoString ||
        engine::GetHiiString(strings, moved.to) != engine::GetHiiString(control.hii_handle, id);
    if (stale) {
      const StringId to = moved.to == engine::kNoString ? engine::kNewString : moved.to;
      moved.to = engine::CopyStringInEachLanguage(control.hii_handle, id, strings, to);
    }
    return moved.to;
  };
  control.prompt = move_text(engine::GetPromptStringId(control.opcode));
  control.help = move_text(engine::GetHelpStringId(control.opcode));
  PatchQuestion(control, offsetof(ifr::Question, prompt), control.prompt);
  PatchQuestion(control, offsetof(ifr::Question, help), control.help);
  control.hii_handle = strings;
}

void FillBootOptionChoices(ControlRecord& control, uint16_t selected) {
  FillOptionChoices(OptionKind::Boot, control, selected);
}

void FillDriverOptionChoices(ControlRecord& control, uint16_t selected) {
  FillOptionChoices(OptionKind::Driver, control, selected);
}

void FillLegacyGroupChoices(ControlRecord& control, uint16_t selected) {
  const BootOptionRecord* group = CurrentLegacyGroup();
  if (!group) return;
  std::vector<Choice> choices;
  for (const engine::BbsDeviceEntry& device : group->bbs_devices) {
    choices.push_back({engine::AddStringInAllLanguages(control.hii_handle, device.name),
                       device.bbs_index, choices.size() == selected});
  }
  ReplaceOptionsAndDisabled(control, std::move(choices), OptionKind::Boot);
  if (control.opcode.code() != ifr::Op::OneOf) return;
  const size_t slot_offset = control.opcode.As<ifr::Question>().var_store_info;
  PatchQuestion(
      control, offsetof(ifr::Question, var_store_info),
      static_cast<uint16_t>(group->group_offset + engine::LegacyGroup::kHeadSize + slot_offset));
}

Status DeleteBootOption(uint16_t number) {
  auto* post_manager = LocateProtocol<PostManagerProtocol>();
  if (!post_manager) return Status::NotFound;
  const BootOptionRecord* option = FindBootOption(number);
  if (option && option->IsLegacy()) return Status::Unsupported;
  if (!RemoveOption(OptionKind::Boot, number, engine::variable::kBootOrder))
    return Status::NotFound;
  TRY(WriteCount(engine::variable::kBootOptionCount, BootOptionList().size()));
  TRY(WriteCount(engine::variable::kBootNowCount, CountBootNowEntries()));
  return ReportSuccess(*post_manager, StringId::BootOptionDeleted);
}

Status DeleteDriverOption(uint16_t number) {
  auto* post_manager = LocateProtocol<PostManagerProtocol>();
  if (!post_manager || !RemoveOption(OptionKind::Driver, number, engine::variable::kDriverOrder)) {
    return Status::NotFound;
  }
  TRY(WriteCount(engine::variable::kDriverOptionCount, DriverOptionList().size()));
  return ReportSuccess(*post_manager, StringId::DriverOptionDeleted);
}

}  // namespace post
