#include "frontend/pages/special_lists.h"

#include "engine/forms/control_ifr.h"
#include "engine/forms/model.h"
#include "engine/forms/page_tables.h"
#include "engine/passwords/drive_security.h"
#include "engine/questions/callbacks.h"
#include "engine/questions/special_item.h"
#include "engine/state.h"
#include "engine/strings/languages.h"
#include "engine/variables/variable_cache.h"
#include "platform/byte_reader.h"
#include "platform/debug.h"
#include "platform/format.h"
#include "post/boot/boot_items.h"
#include "post/boot/boot_now.h"
#include "post/boot/boot_options.h"
#include "post/boot/driver_health.h"
#include "post/boot/legacy_groups.h"
#include "resources/string_id.h"

namespace frontend {
namespace {

namespace variable = engine::variable;
using engine::ControlRecord;
using engine::ControlType;
using engine::SpecialCondition;
using engine::SpecialKind;

// The question id with which a driver is asked to get its list ready.
constexpr uint16_t kPrepareListQuestion = 0xFFFE;

// The list of dynamic pages is a count, two spare bytes and these.
struct [[gnu::packed]] DynamicPageEntry {
  efi::HiiHandle handle;
  StringId prompt;
  StringId help;
};
static_assert(sizeof(DynamicPageEntry) == 12);
constexpr size_t kDynamicPageEntriesOffset = 4;

uint16_t CountItems(const SpecialCondition& list) {
  const engine::VariableRecord* record = engine::GetVariableRecord(list.variable);
  if (record && record->name == u"PlatformLangCodes") return 1;
  if (list.variable == variable::kDynamicPages) engine::RefreshCachedVariable(list.variable);
  return engine::ReadVariableValueAs<uint16_t>(list.variable);
}

bool IsBootList(const SpecialCondition& list) {
  return list.variable == variable::kBootOptionCount || list.variable == variable::kBootNowCount;
}

bool IsHiddenOption(const ControlRecord& control, const SpecialCondition& list, uint16_t item) {
  if (IsDeleteOptionList(control) || control.variable == variable::kBootOptionScratch ||
      control.variable == variable::kDriverOptionScratch) {
    return false;
  }
  // Boot-now entries count devices, not options. A hidden option's entries have no name.
  if (list.variable == variable::kBootNowCount) return !post::GetBootNowEntryName(item);
  if (!IsBootList(list) && list.variable != variable::kDriverOptionCount) return false;

  const auto& options = IsBootList(list) ? post::BootOptionList() : post::DriverOptionList();
  return item < options.size() && options[item].IsHidden();
}

// The clone's condition compares with the item's key in place of the template's mark.
void SetItemKey(ControlRecord& clone, const SpecialCondition& list, uint16_t key) {
  for (engine::Opcode at = clone.condition; at && at.Precedes(clone.opcode); at = at.Next()) {
    const bool is_list = at.code() == ifr::Op::EqIdValList;
    if ((is_list || at.code() == ifr::Op::EqIdVal) &&
        at.As<ifr::EqIdVal>().question_id == list.question_id) {
      const size_t offset = is_list ? sizeof(ifr::EqIdValList) : offsetof(ifr::EqIdVal, value);
      return engine::PatchOpcode(clone, at, offset, AsBytes(key));
    }
  }
}

void FillChoices(ControlRecord& clone, SpecialKind kind, uint16_t key) {
  if (kind == SpecialKind::BootNow && clone.variable == variable::kBootOrder) {
    post::FillBootOptionChoices(clone, key);
  } else if (kind == SpecialKind::DriverOptions && clone.variable == variable::kDriverOrder) {
    post::FillDriverOptionChoices(clone, key);
  } else if (kind == SpecialKind::LegacyGroups) {
    post::FillLegacyGroupChoices(clone, key);
  } else if (kind == SpecialKind::Language && !engine::LanguageList().empty()) {
    post::FillLanguageOptions(clone);
  }
}

// The n-th priority edits the n-th word of its variable, and has its number in its prompt.
void MakePriorityItem(Question& item, SpecialKind kind, uint16_t key, int number) {
  const auto offset = static_cast<uint16_t>(key * sizeof(uint16_t));
  engine::PatchOpcode(item.control, item.control.opcode, offsetof(ifr::Question, var_store_info),
                      AsBytes(offset));
  item.prompt = [format = item.prompt, number] { return Format(format.Get(), number); };
  FillChoices(item.control, kind, key);
}

void NameDynamicPage(Question& item, uint16_t key) {
  const ByteVector list = engine::CopyCachedVariable(variable::kDynamicPages);
  const auto entry =
      ReadAt<DynamicPageEntry>(list, kDynamicPageEntriesOffset + key * sizeof(DynamicPageEntry));
  if (!entry) return;
  item.control.hii_handle = entry->handle;
  item.prompt = {entry->handle, entry->prompt};
  item.help = {entry->handle, entry->help};
}

engine::PageRecord* FindDriverTopPage(uint16_t index) {
  for (engine::PageRecord& page : engine::Forms().pages) {
    if (page.hii_handle && page.Has(engine::PageFlags::DriverTopPage) && index-- == 0) return &page;
  }
  return nullptr;
}

bool LinkToDriverFormSet(Question& item, uint16_t key) {
  engine::PageRecord* page = FindDriverTopPage(key);
  if (!page) return false;
  page->parent = item.control.page;
  item.control.destination = page->id;
  item.prompt = {page->hii_handle, page->title};
  const auto texts = engine::GetFormSetTitleHelp(page->hii_handle);
  if (texts && texts->help != StringId{0}) item.help = {page->hii_handle, texts->help};
  return true;
}

StringId LegacyGroupTitle(const engine::BootOptionRecord& group) {
  using enum efi::BbsDeviceType;
  switch (post::LegacyDeviceType(group)) {
    case Floppy: return StringId::FloppyPriorities;
    case HardDisk:
      return group.name == u"USB" ? StringId::UsbPriorities : StringId::HardDrivePriorities;
    case CdRom: return StringId::OpticalDrivePriorities;
    case Pcmcia: return StringId::PcmciaPriorities;
    case Usb: return StringId::UsbPriorities;
    case Network: return StringId::NetworkPriorities;
    case Bev: return StringId::BevPriorities;
    default: return StringId::UnknownDevicePriorities;
  }
}

void NameLegacyGroup(Question& item, uint16_t key) {
  for (const engine::BootOptionRecord& option : post::BootOptionList()) {
    if (!option.IsLegacy() || option.IsHidden() || key-- != 0) continue;
    item.prompt = LegacyGroupTitle(option);
    return;
  }
}

void NameDrive(Question& item, uint16_t key) {
  const StringId name = engine::UpdateIdeSecDev(key);
  if (name != StringId{0}) item.prompt = name;
  engine::SelectHddSecurityDrive(key);
}

void SetPrompt(Question& item, std::optional<String> text) {
  if (text) item.prompt = std::move(*text);
}

// False when the item has turned out not to exist.
bool GetSpecialItemText(Question& item, SpecialKind kind, uint16_t key) {
  switch (kind) {
    case SpecialKind::BootNow: SetPrompt(item, post::GetBootNowEntryName(key)); break;
    case SpecialKind::DynamicPages: NameDynamicPage(item, key); break;
    case SpecialKind::LegacyGroups: NameLegacyGroup(item, key); break;
    case SpecialKind::DriveSecurity: NameDrive(item, key); break;
    case SpecialKind::DriverFormSets: return LinkToDriverFormSet(item, key);
    case SpecialKind::DriverHealthDrivers: SetPrompt(item, post::BuildDriverHealthText(key)); break;
    case SpecialKind::DriverHealthControllers:
      SetPrompt(item, post::BuildControllerHealthText(key));
      break;
    default: break;
  }
  return true;
}

}  // namespace

bool IsListTemplate(const ControlRecord& control) {
  return engine::GetSpecialItemKey(control) == engine::kSpecialListTemplate;
}

uint16_t CountListItems(const ControlRecord& list_template) {
  const std::optional<SpecialCondition> list = engine::FindSpecialCondition(list_template);
  return list ? CountItems(*list) : 0;
}

std::vector<toolkit::Ref<Question>> ExpandSpecialControl(const ControlRecord& control) {
  if (!IsListTemplate(control) || !control.opcode) return {};
  const SpecialCondition list = *engine::FindSpecialCondition(control);
  const SpecialKind kind = list.record->kind;
  // What is written on the way is no edit of the user's.
  const ScopedValue unchanged{engine::State().values_changed, engine::State().values_changed};

  if (list.record->Has(engine::SpecialFlags::CallDriverFirst)) {
    ReportIfFailed(engine::CallDriverChanged(control.hii_handle, kPrepareListQuestion, 0),
                   "Driver's list not prepared");
  }
  if (kind == SpecialKind::DriverFormSets) engine::Forms().driver_pages_parent = control.page;

  const bool is_one_of = control.type == ControlType::OneOf;
  // The hidden options stand at the end of an order, so its words are counted without them.
  const bool closes_gaps = is_one_of && (list.variable == variable::kBootOptionCount ||
                                         list.variable == variable::kDriverOptionCount);
  std::vector<toolkit::Ref<Question>> items;
  for (uint16_t i = 0, count = CountListItems(control); i < count; ++i) {
    if (!is_one_of && IsBootList(list) && post::IsBootNowEntryDisabled(i)) continue;
    if (IsHiddenOption(control, list, i)) continue;

    const auto position = static_cast<uint16_t>(items.size());
    const uint16_t key = closes_gaps ? position : i;
    auto item = toolkit::MakeRef<Question>(engine::CloneControl(control), key);
    SetItemKey(item->control, list, key);
    if (is_one_of) MakePriorityItem(*item, kind, key, position + 1);
    if (control.type == ControlType::Link && !GetSpecialItemText(*item, kind, key)) continue;
    items.push_back(std::move(item));
  }
  return items;
}

}  // namespace frontend
