#include "engine/forms/form_set_items.h"

#include <algorithm>

#include "engine/forms/parser/form_set_parser.h"
#include "engine/forms/setup_data.h"
#include "engine/questions/ref_target.h"
#include "engine/state.h"
#include "engine/strings/hii_strings.h"
#include "engine/variables/variable_cache.h"
#include "platform/contains.h"
#include "platform/debug.h"
#include "platform/efi/console.h"
#include "platform/protocol.h"
#include "platform/protocols/guids.h"
#include "platform/protocols/post_manager.h"
#include "platform/variable.h"
#include "resources/string_id.h"

namespace engine {
namespace {

// Reaching a limit is reported, and the work goes on.
constexpr size_t kVariableLimit = 300;
constexpr size_t kControlLimit = 0xFFFE;

void ShowUnrecoverableError(StringId message) {
  // A box on the text console would stay under the graphical setup.
  if (State().setup_active) {
    if (!Contains(State().notices, message)) State().notices.push_back(message);
    return;
  }
  const String title = GetHiiString(StringId::UnrecoverableError);
  const String text = GetHiiString(message);
  auto* manager = LocateProtocol<PostManagerProtocol>();
  efi::EventHandle timer = nullptr;
  if (manager &&
      Succeeded(manager->TimedInfoBox(title.c_str(), text.c_str(), kLimitNoticeSeconds, &timer))) {
    return;
  }
  if (auto* console = SystemTable().con_out) {
    ReportIfFailed(console->OutputString(console, text.c_str()), "Limit notice not shown");
  }
}

void ReportLimits(efi::HiiHandle handle, size_t variables_before) {
  const FormsModel& model = Forms();
  for (size_t count = variables_before + 1; count <= model.variables.size(); ++count) {
    if (count >= kVariableLimit) ShowUnrecoverableError(StringId::TooManyVariables);
  }
  for (const PageRecord& page : model.pages) {
    if (page.hii_handle == handle && page.controls.size() >= kControlLimit) {
      ShowUnrecoverableError(StringId::TooManyControls);
    }
  }
}

bool HasPrebuiltPages(const Guid& form_set) {
  const FormsModel& prebuilt = PrebuiltModel().model;
  return std::ranges::any_of(prebuilt.pages, [&](const PageRecord& page) {
    return prebuilt.form_sets[page.form_set].guid == form_set;
  });
}

Status ParseItem(const FormSetItem& item) {
  const ParseContext context{
      .handle = item.handle,
      .read_string = [&item](StringId id) { return ReadHiiString(item.handle, id); },
      .is_prebuilt = HasPrebuiltPages(item.package->record().guid),
      .in_send_form = !State().send_form_handles.empty(),
      .send_form_guid = State().send_form_guid};

  // Refresh events read the model and the cache, and must not find them out of step.
  const TplScope hold_events{efi::Tpl::Callback};
  const Status status = ParseFormSet(Forms(), *item.package, context);
  GrowVariableArrays();
  return status;
}

}  // namespace

std::optional<std::vector<FormSetItem>>& FormSetItems() {
  // Built once per setup start, from the form sets of that start.
  static std::optional<std::vector<FormSetItem>> items;
  return items;
}

FormSetItem* FindFormSetItem(efi::HiiHandle handle) {
  auto& items = FormSetItems();
  if (!items) return nullptr;
  const auto item = std::ranges::find(*items, handle, &FormSetItem::handle);
  return item == items->end() ? nullptr : &*item;
}

std::optional<FormSetPackage> CheckFormSet(ByteVector package) {
  auto checked = FormSetPackage::From(std::move(package));
  if (checked) return *std::move(checked);
  DebugError("A malformed form set is left out: %r", checked.error());
  return std::nullopt;
}

Status AddFormSetPages(FormSetItem& item) {
  if (!item.package) return Status::InvalidParameter;
  const size_t variables_before = Forms().variables.size();
  const Status status = ParseItem(item);
  item.counted = Succeeded(status) && !item.prebuilt && !item.package->forms().empty();
  // Each line on the debug port costs setup entry its time, character by character: what was
  // parsed or left out on purpose is counted, and only a failure has a line of its own.
  if (Failed(status) && status != Status::Aborted) {
    DebugError("Form set %g, %d forms: %r", item.package->record().guid,
               item.package->forms().size(), status);
  }
  ReportLimits(item.handle, variables_before);
  return status;
}

void ResolveForeignLinks() {
  for (PageRecord& page : Forms().pages) {
    if (!page.hii_handle) continue;
    for (ControlRecord& control : page.controls) {
      // A link that names no page of ours keeps the target it has.
      if (control.opcode.code() == ifr::Op::Ref) (void)MatchDevicePathPage(page, control);
    }
  }
}

void PublishDynamicPageCount() {
  const uint64_t count = std::ranges::count(*FormSetItems(), true, &FormSetItem::counted);
  ReportIfFailed(PublishVariable(u"DynamicPageCount", kDynamicPageCountGuid, kVariableBootOnly,
                                 AsBytes(count)),
                 "Dynamic page count not stored");
}

}  // namespace engine
