#include "frontend/tools/flash_tool.h"

#include "engine/services/engine_service.h"
#include "engine/strings/hii_strings.h"
#include "engine/support/hob_list.h"
#include "frontend/dialogs/message_box.h"
#include "frontend/state.h"
#include "frontend/tools/file_access.h"
#include "frontend/tools/flash_update.h"
#include "frontend/tools/update_capsule.h"
#include "frontend/upcalls.h"
#include "platform/debug.h"
#include "platform/event.h"
#include "platform/firmware.h"
#include "platform/format.h"
#include "platform/hardware.h"
#include "platform/protocol.h"
#include "platform/protocols/guids.h"
#include "platform/settings.h"
#include "platform/text.h"
#include "platform/variable.h"
#include "resources/string_id.h"
#include "resources/styles/flash_tool.h"
#include "toolkit/core/loop/application.h"
#include "toolkit/core/text/text_view.h"

namespace frontend {
namespace {

namespace flash = style::flash;

constexpr StringView kCapPatterns[] = {u".cap", u".CAP"};
constexpr size_t kMaxPathCharacters = 349;
constexpr size_t kMaxQuestionCharacters = 100;
constexpr uint16_t kPostCodePort = 0x80;
constexpr uint8_t kHaltCode = 0x55;
constexpr uint8_t kBitlockerActive = 1;

enum class UpdateMethod : uint8_t { None, Storage, Internet };

struct FlashToolState {
  String path = u"fs0:\\";
  String path_line;  // When not empty, shown in place of the path.
  bool volumes_available = false;
  bool online = false;
  UpdateMethod method = UpdateMethod::None;
  // The method whose button had the focus last: it looks picked, and Next takes it until a method
  // button is pressed.
  UpdateMethod focused_method = UpdateMethod::None;
  Window* saved_return = nullptr;
  WeakRef<ElementNode> saved_focus;
  // The volumes as the tool found them: the names in the path stand for these.
  std::vector<Volume> volumes;
  std::vector<DirectoryEntry> entries;
  std::optional<NewBiosInfo> new_bios;
  bool processing = false;
  bool progress_shown = false;
  uint32_t percent = 0;
};

// The tool's own state and windows, reached only in this file.
FlashToolState tool;
Window tool_window{Window::Kind::Screen};
Window method_window{Window::Kind::Overlay};

String Hii(StringId id) { return engine::GetHiiString(id); }

bool Ask(StringId title, StringView message) {
  uint8_t answer = kAnswerCancel;
  // Never fails: the answer is all it gives.
  (void)ShowMessageBoxTexts(Hii(title).c_str(), String{message}.c_str(), MessageBoxType::YesNo,
                            &answer);
  return answer == kAnswerOk;
}

void Tell(StringView title, StringView message) {
  uint8_t answer = kAnswerCancel;
  // Never fails, and an Ok box has no answer to read.
  (void)ShowMessageBoxTexts(String{title}.c_str(), String{message}.c_str(), MessageBoxType::Ok,
                            &answer);
}

void Tell(StringId title, StringId message) { Tell(Hii(title), Hii(message)); }

void PumpOnce() {
  const toolkit::ModalPumpOnce once;
  toolkit::GetApplication().RunModal();
}

void Refresh(StyleKey key, UpdateState update = UpdateState::Value) {
  if (ElementNode* node = tool_window.FindNodeByKey(key)) node->Refresh(update);
}

bool IsBootMode(efi::BootMode mode) { return engine::GetBootMode() == mode; }

void ResetSystemCold() {
  RuntimeServices().ResetSystem(efi::ResetType::Cold, Status::Success, 0, nullptr);
}

// A write went through: nothing is left but to start the new BIOS.
[[noreturn]] void ResetAfterFlash() {
  auto timer = Event::Timer(
      efi::TimerDelay::Relative, Seconds(5), [](efi::EventHandle, void*) { ResetSystemCold(); },
      nullptr, efi::Tpl::Notify);
  LockConsoleInput(true);
  Tell(u"", Hii(StringId::UpdateSucceeded));
  ResetSystemCold();
  for (;;) hardware::OutPort8(kPostCodePort, kHaltCode);
}

// ---- The window's texts

String CurrentBiosLine(StringId label, std::string_view value) {
  return Format(u"%s%a", Hii(label), value);
}

String NewBiosLine(StringId label, std::string_view first, std::string_view second = {}) {
  if (!tool.new_bios) return Hii(label);
  return Format(u"%s%a%a", Hii(label), first, second);
}

String PathLine() {
  return tool.path_line.empty()
             ? Format(u"%s%c%s", Hii(StringId::FilePathPrefix), toolkit::kKeepEndMark, tool.path)
             : tool.path_line;
}

String StatusLine() { return tool.processing ? Hii(StringId::Processing) : String{}; }

String FolderLine(const DirectoryEntry& entry) {
  const efi::Time& time = entry.modification_time;
  const String stamp =
      Format(u"%02d/%02d/%d %02d:%02d", time.month, time.day, time.year, time.hour, time.minute);
  if (entry.directory) return Format(u"%s          %s        %s", stamp, u"<DIR>", entry.name);
  return Format(u"%s     %10d        %s", stamp, static_cast<uint32_t>(entry.size), entry.name);
}

std::vector<String> FolderLines() {
  std::vector<String> lines;
  for (const DirectoryEntry& entry : tool.entries) lines.push_back(FolderLine(entry));
  return lines;
}

std::vector<String> DriveLabels() {
  std::vector<String> labels;
  for (const Volume& volume : tool.volumes) {
    labels.push_back(volume.megabytes ? Format(u"%s [%d MB]", volume.Name(), *volume.megabytes)
                                      : volume.Name());
  }
  return labels;
}

ControlState ProgressState() {
  return tool.progress_shown ? ControlState::Normal : ControlState::Hidden;
}

void ShowFlashProgressBar(bool shown) {
  tool.progress_shown = shown;
  Refresh(flash::kProgressBar, UpdateState::Condition);
}

void ShowFlashProcessing() {
  tool.processing = true;
  tool.percent = 0;
  Refresh(flash::kStatusLine);
  Refresh(flash::kHelpArea, UpdateState::Condition);
  ShowFlashProgressBar(true);
  PumpOnce();
}

void ShowFlashProgress(uint32_t done, uint32_t total) {
  tool.percent = total == 0 ? 0 : static_cast<uint32_t>(uint64_t{done} * 100 / total);
  Refresh(flash::kProgressBar);
  PumpOnce();
}

void EndProcessing() {
  tool.processing = false;
  Refresh(flash::kStatusLine);
  Refresh(flash::kHelpArea, UpdateState::Condition);
  ShowFlashProgressBar(false);
}

// ---- Folders

void ShowToolWindow(ElementNode* focus = nullptr) { ShowWindow(tool_window, focus); }

void ListFlashFolder() {
  auto entries = ListDirectory(tool.volumes, tool.path, kCapPatterns[0], kCapPatterns[1]);
  if (!entries) return;
  tool.entries = *std::move(entries);
  tool.path_line.clear();
  ElementNode* list = tool_window.FindNodeByKey(flash::kFolderList);
  if (!list) return;
  tool_window.Refresh(UpdateState::Fill);
  ShowToolWindow(list);
  ShowFlashProgressBar(false);
}

void OnFlashDriveChosen(size_t index) {
  if (index >= tool.volumes.size()) return;
  tool.path = tool.volumes[index].Name();
  ListFlashFolder();
}

void EnterFolder(StringView name) {
  if (tool.path.size() + name.size() + 1 > kMaxPathCharacters) return;
  tool.path += name;
  tool.path += u'\\';
}

bool BitlockerNoticeWanted() {
  const auto stored = GetVariableAs<SetupVariable>(SetupVariable::kName, SetupVariable::kGuid);
  return stored && CachedSetup().tpm_absent == 0 && stored->tpm_active_state == kBitlockerActive;
}

Result<PoolBuffer> ReadImageFile(StringView full_name) {
  const auto file = OpenFileByPath(tool.volumes, full_name, efi::FileMode::Read);
  if (!file) return Status::LoadError;
  PoolBuffer image = ReadWholeFile(**file);
  if (image.size() == 0) {
    Tell(StringId::LumoFlash, StringId::ReadingFailed);
    return Status::LoadError;
  }
  return image;
}

void InstallFromFile(StringView name) {
  if (BitlockerNoticeWanted() && !Ask(StringId::ImportantNotice, Hii(StringId::BitlockerNotice)))
    return;
  if (!Ask(StringId::LumoFlash, Hii(StringId::ReadThisFile))) return;
  const auto image = ReadImageFile(tool.path + String{name});
  if (image) InstallBiosImage(image->View());
}

void OnFlashFileChosen(size_t index) {
  if (tool.volumes.empty()) tool.volumes = ListVolumes();
  auto entries = ListDirectory(tool.volumes, tool.path, kCapPatterns[0], kCapPatterns[1]);
  if (!entries || index >= entries->size()) return;
  const DirectoryEntry entry = (*entries)[index];
  if (entry.name == u"..") {
    tool.path = ParentFolder(tool.path);
    ListFlashFolder();
  } else if (entry.directory) {
    EnterFolder(entry.name);
    ListFlashFolder();
  } else {
    InstallFromFile(entry.name);
    ShowToolWindow(FocusedNode());
  }
}

// ---- Leaving, and the question of the method

void AskLeaveFlashTool() {
  if (!Ask(StringId::LumoFlash, Hii(StringId::LeaveFlashTool))) {
    ShowToolWindow();
    return;
  }
  tool.method = UpdateMethod::None;
  if (tool.saved_return) SetReturnWindow(*tool.saved_return, tool.saved_focus.get());
  ShowReturnWindow();
  if (IsBootMode(efi::BootMode::Recovery)) ResetSystemCold();
}

void CarryOut(UpdateMethod method) {
  if (method == UpdateMethod::Storage) {
    tool.method = UpdateMethod::None;
    ShowToolWindow(tool.volumes_available ? tool_window.FindNodeByKey(flash::kDriveList) : nullptr);
  } else if (method == UpdateMethod::Internet) {
    if (!upcall::EnsureNetworkStack()) {
      ShowWindow(method_window);
      return;
    }
    tool.method = UpdateMethod::None;
    upcall::StartInternetUpdate();
  }
}

void ChooseMethod(UpdateMethod method) {
  if (tool.method == method) {
    CarryOut(method);
    return;
  }
  tool.method = method;
}

ElementTemplate MethodButton(StyleKey style, StringId text, UpdateMethod method) {
  return ChoiceButton(
      style, text, [method] { ChooseMethod(method); }, [method] { tool.focused_method = method; });
}

void StartInternetFromButton() {
  if (upcall::EnsureNetworkStack()) upcall::StartInternetUpdate();
}

// Makes room for the progress while the flash is written.
ElementTemplate HelpArea() {
  ElementTemplate area =
      Page(flash::kHelpArea, {
                                 Label(flash::kHelpTitle, StringId::FlashHelpTitle),
                                 Label(flash::kHelpText, StringId::FlashHelpText),
                             });
  area.handlers.state = [] {
    return tool.processing ? ControlState::Hidden : ControlState::Normal;
  };
  return area;
}

void BuildFlashToolWindow() {
  const Handlers handlers{.on_escape = AskLeaveFlashTool};
  // clang-format off
  tool_window.Build(Screen(flash::kRoot, handlers, {
      Image(style::kBackdrop),
      Image(style::kHeaderBackdrop),
      Image(style::kHeaderRule),
      BrandMark(),
      Label(flash::kTitle, StringId::FlashToolTitle),
      Button(flash::kInternetButton,
             [] { return Hii(tool.online ? StringId::InternetOnline : StringId::InternetOffline); },
             StartInternetFromButton),
      Image(flash::kCurrentPanel),
      Label(flash::kCurrentHeading, StringId::CurrentBios),
      Label(flash::kCurrentModel, [] { return CurrentBiosLine(StringId::ModelLabel, settings::kModel); }),
      Label(flash::kCurrentVersion, [] {
        return Format(u"%s%a%a", Hii(StringId::VersionLabel), settings::kVersionMajor,
                      settings::kVersionMinor);
      }),
      Label(flash::kCurrentDate, [] { return CurrentBiosLine(StringId::DateLabel, settings::kBuildDate); }),
      Image(flash::kNewPanel),
      Label(flash::kNewHeading, StringId::NewBios),
      Label(flash::kNewModel, [] {
        return NewBiosLine(StringId::ModelLabel, tool.new_bios ? tool.new_bios->model : "");
      }),
      Label(flash::kNewVersion, [] {
        return tool.new_bios ? NewBiosLine(StringId::VersionLabel, tool.new_bios->version_major,
                                           tool.new_bios->version_minor)
                             : Hii(StringId::VersionLabel);
      }),
      Label(flash::kNewDate, [] {
        return NewBiosLine(StringId::DateLabel, tool.new_bios ? tool.new_bios->date : "");
      }),
      Label(flash::kFilePath, PathLine),
      OnlyIf(tool.volumes_available,
             OptionList(flash::kDriveList, {.entries = DriveLabels, .on_choose = OnFlashDriveChosen})),
      OnlyIf(tool.volumes_available,
             OptionList(flash::kFolderList, {.entries = FolderLines, .on_choose = OnFlashFileChosen})),
      HelpArea(),
      Label(flash::kStatusLine, StatusLine),
      {ElementType::ProgressBar, flash::kProgressBar, ValueKind::Unsigned32,
       {.value = [] { return Value{tool.percent}; }, .state = ProgressState}},
      Image(flash::kFooter),
      Button(flash::kExitButton, StringId::FlashExit, AskLeaveFlashTool),
  }));
  // clang-format on
}

void BuildUpdateMethodWindow() {
  tool.focused_method = UpdateMethod::None;
  const Handlers handlers{.on_escape = [] { ShowToolWindow(); }};
  // clang-format off
  method_window.Build(Popup(style::kFullScreen, handlers, {
      Image(style::kVeil),
      Image(flash::kMethodBand),
      Label(flash::kMethodTitle, StringId::LumoFlashUpdate),
      Label(flash::kMethodText, StringId::SelectUpdateMethod),
      Image(flash::kMethodRule),
      MethodButton(flash::kStorageButton, StringId::ViaStorage, UpdateMethod::Storage),
      MethodButton(flash::kInternetMethodButton, StringId::ViaInternet, UpdateMethod::Internet),
      Button(flash::kNextButton, StringId::Next, [] {
        CarryOut(tool.method != UpdateMethod::None ? tool.method : tool.focused_method);
      }),
  }));
  // clang-format on
}

}  // namespace

void SetInternetOnline(bool online) {
  tool.online = online;
  Refresh(flash::kInternetButton);
}

void InstallBiosImage(Bytes image, StringView heading) {
  if (Failed(LoadFlashDriverFromImage(image))) {
    Tell(StringId::LumoFlash, StringId::NotUefiBios);
    return;
  }
  const auto flash = ValidateBiosImage(image);
  if (!flash) {
    Tell(StringId::LumoFlash, StringId::NotProperBios);
    return;
  }
  tool.new_bios = ReadNewBiosInfo(**flash);
  tool_window.Refresh();
  const NewBiosInfo& info = *tool.new_bios;
  String question = Format(Hii(StringId::NewBiosQuestion), Hii(StringId::BiosInformation),
                           info.model, info.version_major, info.version_minor, info.date);
  if (!heading.empty()) question = String{heading} + u"\n" + question;
  question.resize(std::min(question.size(), kMaxQuestionCharacters));
  if (!Ask(StringId::ConfirmBiosUpdate, question)) return;

  ShowToolWindow();
  PumpOnce();
  tool.path_line = Format(u"%s%s%a-VELK-%a%a.CAP", Hii(StringId::FilePathPrefix), tool.path,
                          info.model, info.version_major, info.version_minor);
  Refresh(flash::kFilePath);

  ShowFlashProcessing();
  String message;
  if (Failed(FlashBiosImage(image, ShowFlashProgress, message))) {
    EndProcessing();
    Tell(Hii(StringId::BiosUpdateFailed), message);
    PumpOnce();
    return;
  }
  ResetAfterFlash();
}

void RunCapsuleUpdate() {
  if (!IsBootMode(efi::BootMode::FlashUpdate)) return;
  const Result<Bytes> image = FindUpdateCapsule();
  if (!image || Failed(LoadFlashDriverFromImage(*image)) || !ValidateBiosImage(*image)) {
    Tell(u"", Hii(StringId::UpdateFailed));
    return;
  }
  ShowFlashProcessing();
  String message;
  if (Failed(FlashBiosImage(*image, ShowFlashProgress, message))) {
    EndProcessing();
    Tell(u"", Hii(StringId::UpdateFailed));
    return;
  }
  ResetAfterFlash();
}

void EnterFlashTool() {
  tool.volumes = ListVolumes();
  tool.volumes_available = !tool.volumes.empty();
  tool.path = u"fs0:\\";
  tool.path_line.clear();
  tool.new_bios.reset();
  tool.processing = false;
  BuildFlashToolWindow();
  if (tool.volumes_available) ListFlashFolder();

  tool.saved_return = Windows().return_window;
  tool.saved_focus = Windows().return_focus;
  ShowToolWindow();
  ShowFlashProgressBar(false);
  SetReturnWindow(tool_window);

  RunCapsuleUpdate();
  if (!IsBootMode(efi::BootMode::FlashUpdate) && !IsBootMode(efi::BootMode::Recovery)) {
    BuildUpdateMethodWindow();
    ShowWindow(method_window);
  }
  ReportIfFailed(SetVariable(u"EnterLumoUpdate", kLumoUpdateGuid, kVariableStoredBootOnly,
                             AsBytes(uint8_t{0})),
                 "Update request not cleared");
}

}  // namespace frontend
