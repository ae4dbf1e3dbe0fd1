#include "frontend/dialogs/change_log.h"

#include <algorithm>

#include "engine/expressions/conditions.h"
#include "engine/forms/model.h"
#include "engine/ifr/accessors.h"
#include "engine/questions/special_item.h"
#include "engine/strings/hii_strings.h"
#include "engine/variables/variable_cache.h"
#include "frontend/dialogs/message_box.h"
#include "frontend/elements/window.h"
#include "frontend/pages/board_forms.h"
#include "frontend/pages/special_lists.h"
#include "frontend/save_and_exit.h"
#include "frontend/screens/favorites.h"
#include "frontend/state.h"
#include "platform/contains.h"
#include "platform/debug.h"
#include "platform/firmware.h"
#include "platform/format.h"
#include "platform/protocols/guids.h"
#include "platform/secret.h"
#include "platform/text.h"
#include "platform/variable.h"
#include "post/text/escapes.h"
#include "resources/string_id.h"
#include "resources/styles/change_log.h"

namespace frontend {
namespace {

namespace change_log = style::change_log;
using engine::ControlRecord;
using engine::ControlType;

constexpr StringView kEventLogName = u"BiosEventLog";
constexpr size_t kMaxLineLength = 100;
constexpr StringId kNoText{0xFFFF};

// The second form set whose settings are listed, beside the board's own.
constexpr Guid kLoggedFormSetGuid{"B04535E3-3004-4946-9EB7-149428983053"};
// Its forms that are not listed, although they are part of it.
constexpr ifr::FormId kUnloggedForms[] = {0x275B, 0x2715, 0x275A, 0x2737, 0x2729,
                                          0x2726, 0x2727, 0x2728, 0x280C, 0x281C};
// The one form of a form set added at run time that is listed.
constexpr ifr::FormId kLoggedDriverForm = 0x7000;

struct ChangeLog {
  Window window{Window::Kind::Overlay};
  // The lines that the next save writes: the time, then the changes.
  std::vector<String> record;
};

ChangeLog& Log() {
  // The log's own state, made on first use and reached only through this function.
  static ChangeLog log;
  return log;
}

bool IsLoggedPage(const engine::PageRecord& page) {
  if (!page.hii_handle || page.form_id == 0) return false;
  if (page.Has(engine::PageFlags::DriverTopPage) && page.form_id != kLoggedDriverForm) {
    return false;
  }
  const auto& form_sets = engine::Forms().form_sets;
  if (page.form_set >= form_sets.size()) return false;
  const Guid& guid = form_sets[page.form_set].guid;
  if (guid != kLinkedFormSetGuid && guid != kLoggedFormSetGuid) return false;
  return !Contains(kUnloggedForms, page.form_id);
}

struct QuestionValues {
  ByteVector old_value;
  ByteVector new_value;
};

QuestionValues ReadValues(const ControlRecord& control) {
  const size_t width = engine::GetQuestionStorageWidth(control.opcode);
  const size_t offset = engine::GetQuestionVarOffset(control);
  QuestionValues values{ByteVector(width), ByteVector(width)};
  if (Failed(engine::ReadVariableValue(control.variable, offset, values.new_value))) {
    std::ranges::fill(values.new_value, 0);
  }
  if (Failed(engine::ReadVariableValueIn(SetupStartValues(), control.variable, offset,
                                         values.old_value))) {
    std::ranges::fill(values.old_value, 0);
  }
  return values;
}

uint64_t FirstWord(Bytes value) {
  uint64_t word = 0;
  std::ranges::copy(value.first(std::min(value.size(), sizeof word)),
                    reinterpret_cast<uint8_t*>(&word));
  return word;
}

// A value that is no option shows as the first one.
String OptionText(const ControlRecord& control, Bytes value) {
  const engine::OptionList list = engine::GetOptionList(control);
  if (list.options.empty()) return {};
  const uint64_t bits = 8 * std::min(value.size(), sizeof(uint64_t));
  const uint64_t mask = bits < 64 ? (uint64_t{1} << bits) - 1 : ~uint64_t{0};
  const auto found = std::ranges::find_if(list.options, [&](const engine::Option& option) {
    return (option.value & mask) == FirstWord(value);
  });
  const engine::Option& option = found != list.options.end() ? *found : list.options.front();
  if (option.text == kNoText) return {};
  return engine::GetHiiString(list.strings, option.text);
}

String StoredText(Bytes value) {
  String text(value.size() / sizeof(char16_t), u'\0');
  std::ranges::copy(value.first(text.size() * sizeof(char16_t)),
                    reinterpret_cast<uint8_t*>(text.data()));
  return text.c_str();
}

String ValueText(const ControlRecord& control, Bytes value) {
  switch (control.type) {
    case ControlType::Numeric: return FormatNumericValue(control, value);
    case ControlType::String: return StoredText(value);
    default: return OptionText(control, value);
  }
}

bool IsSettingKind(const ControlRecord& control) {
  switch (control.type) {
    case ControlType::OneOf:
    case ControlType::Checkbox:
    case ControlType::Numeric:
    case ControlType::String: return true;
    default: return false;
  }
}

bool IsShownOrGrey(const ControlRecord& control) {
  const engine::ConditionState state = engine::EvaluateControlCondition(control);
  return state == engine::ConditionState::Shown || state == engine::ConditionState::Grayed;
}

// A save writes a password as well, but the list tells only whether one is set.
bool IsLoggedPassword(const ControlRecord& control) {
  return control.type == ControlType::Password && IsShownOrGrey(control) &&
         !engine::FindSpecialCondition(control);
}

// What the page shows as the boot order, the driver order or the language: a one-of for each
// entry, made from a template at run time.
bool IsEntryTemplate(const ControlRecord& control) {
  return control.type == ControlType::OneOf && IsListTemplate(control);
}

// A prompt, title or option name as a line of the lists shows it: without the padding or colours.
String Plain(StringView text) { return post::StripColorEscapes(Trim(text)); }

String PromptOf(const ControlRecord& control) {
  return Plain(engine::GetHiiString(control.hii_handle, control.prompt));
}

bool IsSet(Bytes value) {
  return std::ranges::any_of(value, [](uint8_t byte) { return byte != 0; });
}

struct ValueTexts {
  String old_text;
  String new_text;
};

ValueTexts PasswordTexts(const QuestionValues& values) {
  const auto state = [](Bytes value) {
    return engine::GetHiiString(IsSet(value) ? StringId::PasswordInstalled
                                             : StringId::PasswordNotInstalled);
  };
  ValueTexts texts{state(values.old_value), state(values.new_value)};
  if (IsSet(values.old_value) && IsSet(values.new_value) &&
      !std::ranges::equal(values.old_value, values.new_value)) {
    texts.new_text = engine::GetHiiString(StringId::PasswordChanged);
  }
  return texts;
}

ValueTexts TextsOf(const ControlRecord& control) {
  QuestionValues values = ReadValues(control);
  if (control.type != ControlType::Password) {
    return {ValueText(control, values.old_value), ValueText(control, values.new_value)};
  }
  ValueTexts texts = PasswordTexts(values);
  Wipe(values.old_value);
  Wipe(values.new_value);
  return texts;
}

std::optional<String> ChangeLine(const String& name, const ControlRecord& control) {
  const auto [old_text, new_text] = TextsOf(control);
  if (old_text == new_text) return std::nullopt;
  // Some option names are padded to a width, which the list has no use for.
  String line = Format(u"%s [%s]->[%s]", name, Plain(old_text), Plain(new_text));
  line.resize(std::min(line.size(), kMaxLineLength));
  return line;
}

String TimeLine() {
  efi::Time now{};
  ReportIfFailed(RuntimeServices().GetTime(&now, nullptr), "Clock not read for the change log");
  return Format(u"[%02d/%02d/%02d %02d:%02d:%02d]", now.year, now.month, now.day, now.hour,
                now.minute, now.second);
}

// The entries of a list that has nothing to show say so.
std::vector<String> OrNoChanges(std::vector<String> lines) {
  if (lines.empty()) lines.push_back(engine::GetHiiString(StringId::NoChanges));
  return lines;
}

// Each fill stands for the save that may follow, so a change taken back is not logged.
std::vector<String> FillChangeList() {
  std::vector<String> lines = BuildChangeList();
  std::vector<String>& record = Log().record;
  record.clear();
  if (!lines.empty()) {
    record.push_back(TimeLine());
    record.insert(record.end(), lines.begin(), lines.end());
  }
  return OrNoChanges(std::move(lines));
}

void WriteEventLog() {
  std::vector<String>& record = Log().record;
  if (record.empty()) return;
  String value;
  for (const String& line : record) value += line + u'\0';
  ReportIfFailed(
      SetVariable(kEventLogName, kFrontEndVariableGuid, kVariableStored, ElementBytes(value)),
      "Event log not stored");
  record.clear();
}

// A save that the engine refuses leaves the user in setup with the edits, and logs nothing.
void OnSaveResetOk() {
  SaveAndResetSetup([] {
    WriteEventLog();
    SaveFavorites();
  });
}

std::vector<String> FillLastModifiedList() {
  const Result<ByteVector> stored = GetVariable(kEventLogName, kFrontEndVariableGuid);
  std::vector<String> lines;
  if (stored) {
    StringView rest{reinterpret_cast<const char16_t*>(stored->data()),
                    stored->size() / sizeof(char16_t)};
    while (!rest.empty()) {
      const size_t end = std::min(rest.find(u'\0'), rest.size());
      if (end > 0) lines.emplace_back(rest.substr(0, end));
      rest.remove_prefix(std::min(end + 1, rest.size()));
    }
  }
  return OrNoChanges(std::move(lines));
}

// The list has the focus, and its lines are only read: Enter there answers as the first button
// does.
void BuildListWindow(StringId title, StringId message, std::function<std::vector<String>()> lines,
                     bool saves) {
  const Action answer = saves ? Action{OnSaveResetOk} : Action{CloseWindow};
  const auto on_enter = [answer](const ActionEvent& event) {
    if (event.code == toolkit::EventOfKey(KeyAction::Enter)) answer();
  };
  const Handlers handlers{.on_escape = CloseWindow, .on_key = on_enter};
  // clang-format off
  Log().window.Build(Popup(style::kFullScreen, handlers, {
      Image(style::kVeil),
      Image(change_log::kBand),
      Image(change_log::kBandRule),
      Label(change_log::kTitle, title),
      Label(change_log::kMessage, message),
      Image(change_log::kRule),
      OptionList(change_log::kList, {.entries = std::move(lines)}),
      OnlyIf(saves, Button(change_log::kOk, StringId::Ok, OnSaveResetOk)),
      Button(change_log::kCancel, StringId::Cancel, CloseWindow),
  }));
  // clang-format on
  ShowWindow(Log().window, Log().window.FindNodeByKey(change_log::kList));
}

}  // namespace

bool IsSettingQuestion(const ControlRecord& control) {
  return IsSettingKind(control) && IsShownOrGrey(control) && !engine::FindSpecialCondition(control);
}

void OpenSaveAndResetDialog() {
  BuildListWindow(StringId::SaveAndReset, StringId::AskSaveAndReset, FillChangeList, true);
}

void OpenLastModified() {
  BuildListWindow(StringId::LastModified, StringId::LastModifiedHelp, FillLastModifiedList, false);
}

void CloseWindow() { ShowReturnWindow(); }

SettingNames::SettingNames(const PageFilter& listed) {
  for (const engine::PageRecord& page : engine::Forms().pages) {
    if (!listed(page)) continue;
    for (const ControlRecord& control : page.controls) {
      // Also those hidden now: which fan a line belongs to does not depend on the other fans.
      if (IsSettingKind(control) || control.type == ControlType::Password)
        names_.push_back({&control, &page, PromptOf(control)});
    }
  }
  // Where pages share a prompt, each of them names its page.
  std::vector<const Name*> by_prompt;
  for (const Name& name : names_) by_prompt.push_back(&name);
  std::ranges::sort(by_prompt, {}, [](const Name* name) { return StringView{name->text}; });
  std::vector<bool> shared(names_.size(), false);
  for (size_t first = 0, last = 0; first < by_prompt.size(); first = last) {
    bool pages_differ = false;
    for (last = first + 1;
         last < by_prompt.size() && by_prompt[last]->text == by_prompt[first]->text; ++last) {
      pages_differ |= by_prompt[last]->page != by_prompt[first]->page;
    }
    if (!pages_differ) continue;
    for (size_t i = first; i < last; ++i) shared[by_prompt[i] - names_.data()] = true;
  }
  for (size_t i = 0; i < names_.size(); ++i) {
    if (!shared[i]) continue;
    Name& name = names_[i];
    name.text = Format(u"%s: %s", Plain(PageTitle(*name.page)), name.text);
  }
  std::ranges::sort(names_, {}, &Name::control);
}

String SettingNames::Of(const ControlRecord& control) const {
  const auto found = std::ranges::lower_bound(names_, &control, {}, &Name::control);
  return found != names_.end() && found->control == &control ? found->text : PromptOf(control);
}

std::vector<String> BuildChangeList() {
  const SettingNames names{IsLoggedPage};
  std::vector<String> lines;
  const auto add = [&lines](std::optional<String> line) {
    if (line && !Contains(lines, *line)) lines.push_back(std::move(*line));
  };
  for (const engine::PageRecord& page : engine::Forms().pages) {
    if (!IsLoggedPage(page)) continue;
    for (const ControlRecord& control : page.controls) {
      if (IsEntryTemplate(control)) {
        for (const toolkit::Ref<Question>& entry : ExpandSpecialControl(control)) {
          if (!IsShownOrGrey(entry->control)) continue;
          const String prompt = Plain(entry->prompt.Get());
          add(ChangeLine(prompt, entry->control));
        }
      } else if (IsSettingQuestion(control) || IsLoggedPassword(control)) {
        add(ChangeLine(names.Of(control), control));
      }
    }
  }
  return lines;
}

String FormatNumericValue(const ControlRecord& question, Bytes value) {
  const size_t width = std::min(value.size(), sizeof(uint64_t));
  const uint64_t raw = FirstWord(value.first(width));
  using ifr::NumericDisplay;
  // Only a numeric question says how it is displayed; others show hexadecimal.
  const auto display =
      question.opcode.code() == ifr::Op::Numeric
          ? NumericDisplay{static_cast<uint8_t>(question.opcode.As<ifr::Numeric>().flags &
                                                ifr::kNumericDisplayMask)}
          : NumericDisplay::Hexadecimal;
  if (display == NumericDisplay::Hexadecimal) return Format(u"%x", raw);
  if (display != NumericDisplay::Signed || width == 0) return Format(u"%d", raw);
  const unsigned spare_bits = 64 - 8 * static_cast<unsigned>(width);
  const auto signed_value = static_cast<int64_t>(raw << spare_bits) >> spare_bits;
  return Format(u"%d", signed_value);
}

String QuestionValueText(const ControlRecord& question, Bytes value) {
  return ValueText(question, value);
}

String ClockLine() { return TimeLine(); }

}  // namespace frontend
