#include "board/boot/boot_manager.h"

#include "board/guids.h"
#include "platform/byte_reader.h"
#include "platform/debug.h"
#include "platform/firmware_file.h"
#include "platform/protocol.h"
#include "platform/protocols/guids.h"
#include "platform/protocols/post_manager.h"
#include "platform/protocols/setup_variable.h"
#include "platform/text.h"
#include "platform/variable.h"

namespace board {
namespace {

constexpr StringView kSignOnTag = u"$SGN$";
constexpr uint32_t kFastBootFlow = 7;

void PrintSignOn(PostManagerProtocol& post_manager) {
  const auto record = ReadFirmwareSection(kSignOnFileGuid, efi::SectionType::Raw);
  if (!record) return;
  const String text = Widen(AsciiField(record->View()));
  if (!text.starts_with(kSignOnTag)) return;
  for (const StringView line : Split(Trim(StringView{text}.substr(kSignOnTag.size())), u'\n'))
    ReportIfFailed(post_manager.PrintPostMessage(String{line}.c_str()), "board: sign-on not shown");
}

// A flow that is set already, such as the operating system's request for setup, goes first.
void ApplyFastBootSetting() {
  const auto setup = GetVariableAs<SetupVariable>(SetupVariable::kName, SetupVariable::kGuid);
  if (!setup || !setup->fast_boot || GetVariable(u"BootFlow", kBootFlowVariableGuid)) return;
  ReportIfFailed(
      SetVariable(u"BootFlow", kBootFlowVariableGuid, kVariableBootOnly, AsBytes(kFastBootFlow)),
      "board: fast boot not chosen");
}

}  // namespace

Status RunBootManager() {
  auto* post_manager = LocateProtocol<PostManagerProtocol>();
  if (!post_manager) return Status::NotFound;
  PrintSignOn(*post_manager);
  ApplyFastBootSetting();
  DebugPrint("board: boot manager");
  // The call returns when a fast boot is given up; the next pass is a normal one.
  for (;;) DebugPrint("board: pass ended with %r", post_manager->RunPostAndBoot());
}

}  // namespace board
