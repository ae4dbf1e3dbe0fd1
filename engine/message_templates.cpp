#include "engine/message_templates.h"

#include <iterator>

#include "resources/string_id.h"

namespace engine {
namespace {

// In the order of Message.
constexpr MessageBoxTemplate kTemplates[] = {
    {StringId::LoadPreviousValues, StringId::AskLoadPreviousValues},
    {StringId::LoadOptimizedDefaults, StringId::AskLoadOptimizedDefaults},
    {StringId::SaveSetupValues, StringId::AskSaveConfiguration},
    {StringId::SaveAndExitSetup, StringId::AskSaveAndExit},
    {StringId::ExitWithoutSaving, StringId::AskQuitWithoutSaving},
    {StringId::SaveAndReset, StringId::AskSaveAndReset},
    {StringId::ResetWithoutSaving, StringId::AskResetWithoutSaving},
    {StringId::GeneralHelp, StringId::GeneralHelpKeys},
    {StringId::SaveUserDefaults, StringId::AskSaveConfiguration},
    {StringId::RestoreUserDefaults, StringId::AskRestoreUserDefaults},
    {StringId::Warning, StringId::ShellBlockedBySecureBoot},
    {StringId::Error, StringId::InvalidPassword},
    {StringId::Warning, StringId::AskClearOldPassword},
    {StringId::Warning, StringId::ClearOld},
    {StringId::Error, StringId::InvalidInputRange},
    {StringId::Warning, StringId::BootOptionNameReserved},
};
static_assert(std::size(kTemplates) == std::to_underlying(Message::BootOptionNameReserved) + 1);

}  // namespace

const MessageBoxTemplate& GetMessageTemplate(Message message) {
  return kTemplates[std::to_underlying(message)];
}

}  // namespace engine
