#include "engine/questions/ref_target.h"

#include "engine/forms/model.h"
#include "engine/questions/question_lookup.h"
#include "engine/strings/hii_strings.h"
#include "platform/byte_reader.h"

namespace engine {
namespace {

const PageRecord* FindDevicePage(const ControlRecord& control, StringId device_path) {
  if (device_path == StringId{}) return nullptr;
  const String text = GetHiiString(control.hii_handle, device_path);
  for (const PageRecord& page : Forms().pages)
    if (HasDevicePathText(page, text)) return &page;
  return nullptr;
}

bool IsAtOrAbove(const PageRecord& upper, const PageRecord& page) {
  const PageRecord* at = &page;
  for (size_t steps = Forms().pages.size(); at && at->id != kRootPage && steps > 0; --steps) {
    if (at->id == upper.id) return true;
    at = GetPageRecord(at->parent);
  }
  return false;
}

// A REF that takes its target from the default of its question.
void ResolveByValue(const PageRecord& page, ControlRecord& control, const ifr::RefValue& value) {
  const PageRecord* target = value.device_path != StringId{}
                                 ? FindDevicePage(control, value.device_path)
                                 : FindPage(value.form_set, value.form_id);
  const bool found = target && FindControlByQuestionId(*target, value.question_id);
  control.destination = found ? target->id : page.id;
  if (found) control.destination_question = value.question_id;
}

PageIndex ResolveOtherFormSet(const PageRecord& page, const ControlRecord& control) {
  const auto ref = control.opcode.As<ifr::Ref>();
  if (const PageRecord* target = FindDevicePage(control, ref.device_path)) return target->id;
  if (PageRecord* target = ref.form_set != Guid{} ? FindPage(ref.form_set, ref.form_id) : nullptr) {
    // A link back up must not make the pages each other's parents.
    if (!IsAtOrAbove(*target, page)) target->parent = page.id;
    return target->id;
  }
  if (control.opcode.length() >= sizeof ref) return page.id;
  const FormSetRecord* own = GetFormSetRecord(page);
  const PageRecord* target = own ? FindPage(own->guid, ref.form_id) : nullptr;
  return target ? target->id : page.id;
}

}  // namespace

Status MatchDevicePathPage(const PageRecord& page, ControlRecord& control) {
  if (!control.hii_handle || control.opcode.code() != ifr::Op::Ref) return Status::InvalidParameter;
  const size_t length = control.opcode.length();
  if (length == sizeof(ifr::Question) && control.value_width() == sizeof(ifr::RefValue))
    ResolveByValue(page, control, TRY(ReadAt<ifr::RefValue>(control.standard_default)));
  if (length >= offsetof(ifr::Ref, form_set))
    control.destination_question = control.opcode.As<ifr::Ref>().question_id;
  if (length >= offsetof(ifr::Ref, device_path))
    control.destination = ResolveOtherFormSet(page, control);
  return Status::Success;
}

}  // namespace engine
