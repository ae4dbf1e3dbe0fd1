#include "engine/questions/question_lookup.h"

#include "engine/forms/model.h"
#include "engine/ifr/accessors.h"
#include "engine/variables/config_routing.h"
#include "platform/pool.h"
#include "platform/protocol.h"

namespace engine {

const ControlRecord* FindControlByQuestionId(const PageRecord& page, ifr::QuestionId id) {
  for (const ControlRecord& control : page.controls)
    if (control.question_id == id && IsQuestion(control.opcode.code())) return &control;
  return nullptr;
}

const ControlRecord* FindQuestion(const PageRecord& page, ifr::QuestionId id) {
  if (const ControlRecord* control = FindControlByQuestionId(page, id)) return control;
  for (const PageRecord& other : Forms().pages) {
    if (&other == &page || other.hii_handle != page.hii_handle) continue;
    if (const ControlRecord* control = FindControlByQuestionId(other, id)) return control;
  }
  return nullptr;
}

std::optional<VariableIndex> FindVariableIndex(efi::HiiHandle handle, ifr::VarStoreId id) {
  for (VariableIndex index = 0; const VariableRecord* record = GetVariableRecord(index); ++index)
    if (record->hii_handle == handle && record->key == id) return index;
  return std::nullopt;
}

const PageRecord* FindPageByFormSetGuid(const Guid& form_set) {
  for (const PageRecord& page : Forms().pages) {
    const FormSetRecord* record = GetFormSetRecord(page);
    if (page.hii_handle && record && record->guid == form_set) return &page;
  }
  return nullptr;
}

bool HasDevicePathText(const PageRecord& page, StringView text) {
  if (text.empty()) return false;
  const auto path = GetHandleDevicePath(page.hii_handle);
  auto* converter = LocateProtocol<efi::DevicePathToTextProtocol>();
  return path && converter &&
         TakePoolString(converter->ConvertDevicePathToText(path->Raw(), false, false)) == text;
}

}  // namespace engine
