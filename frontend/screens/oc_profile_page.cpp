/*
 * Runs a modal screen on which the user browses USB volumes, loads a profile file, or saves the
 * settings as a profile or as readable text. OpenOcProfilePage fills the one shared page object
 * and then loops until its done flag is set. The handlers work on the path and volumes in that
 * object, and ListOcProfileFolder must follow a change of path to bring the lists into step. What
 * a profile contains is left to the caller's callback, which takes or gives the raw bytes. The
 * readable text comes from the engine's forms instead and does not depend on the page.
 */
#include "frontend/screens/oc_profile_page.h"

#include "engine/expressions/conditions.h"
#include "engine/forms/model.h"
#include "engine/ifr/accessors.h"
#include "engine/questions/special_item.h"
#include "engine/strings/hii_strings.h"
#include "engine/upcalls.h"
#include "engine/variables/variable_cache.h"
#include "frontend/dialogs/change_log.h"
#include "frontend/dialogs/message_box.h"
#include "frontend/elements/window.h"
#include "frontend/tools/file_access.h"
#include "platform/contains.h"
#include "platform/efi/ifr.h"
#include "platform/format.h"
#include "platform/protocols/guids.h"
#include "platform/settings.h"
#include "platform/text.h"
#include "post/text/escapes.h"
#include "resources/string_id.h"
#include "resources/styles/oc_profile.h"
#include "toolkit/controls/shared_state.h"
#include "toolkit/core/loop/application.h"
#include "toolkit/core/text/text_view.h"

namespace frontend {
namespace {

namespace oc = style::oc_profile;
using engine::ControlRecord;

constexpr StringView kProfileSuffix = u".CMO";
constexpr StringView kSettingsSuffix = u"_setting.txt";
constexpr StringView kProfilePattern = u".cmo";
constexpr StringView kOtherProfilePattern = u".CMO";
constexpr StringView kParentFolder = u"..";
// The longest name the user can type, without the suffix that is added to it.
constexpr size_t kNameLength = 20;
// A line of the settings file, with its terminator, fits in 200 bytes.
constexpr size_t kMaxLineLength = 99;
constexpr char16_t kByteOrderMark = 0xFEFF;

// The forms whose questions the settings file leaves out.
constexpr ifr::FormId kUnlistedForms[] = {10075, 10005, 10074, 10039, 10025, 10022, 10023,
                                          10024, 10252, 10268, 10026, 10027, 10478};

// The numbers are what the callback returns for an import. The fixed underlying type lets any
// int32_t be cast to it, so LoadProfile must also expect values that have no name here.
enum class ImportResult : int32_t { Applied = 0, Damaged = -1, OtherPlatform = -2, OtherCpu = -3 };

// The screen's own state, reached only in this file.
struct OcProfilePage {
  Window window{Window::Kind::Screen};
  OcProfileCallback callback = nullptr;
  // The USB volumes as the page found them: the names in the path stand for these.
  std::vector<Volume> volumes;
  String path;  // always ends with a backslash
  // What the file list shows now. It is left empty when the folder could not be read.
  std::vector<DirectoryEntry> listing;
  bool done = false;
} page;

String EngineText(StringId id) { return engine::GetHiiString(id); }

// Returns nothing, so that a handler can show a message and leave in one return statement.
void Tell(StringId title, Text message) {
  // An Ok box has only the one answer.
  (void)ShowMessageBox(Text{title}, std::move(message), MessageBoxType::Ok);
}

// Any answer but the affirmative one counts as no.
bool Ask(StringId title, StringId question) {
  return ShowMessageBox(Text{title}, Text{question}, MessageBoxType::YesNo) == kAnswerOk;
}

std::vector<Volume> UsbVolumes() {
  std::vector<Volume> usb;
  std::ranges::copy_if(ListVolumes(), std::back_inserter(usb), &Volume::on_usb);
  return usb;
}

// The path begins with a volume's name, which is looked up in page.volumes, so the volumes have to
// be set before the first listing.
Result<std::vector<DirectoryEntry>> ListFolder(StringView path) {
  return ListDirectory(page.volumes, path, kProfilePattern, kOtherProfilePattern);
}

// Month first, with leading zeros: 7 March 2021 at 9:05 appears as 03/07/2021 09:05. Folders show
// a mark in place of the size.
String EntryLine(const DirectoryEntry& entry) {
  const efi::Time& t = entry.modification_time;
  const String time = Format(u"%02d/%02d/%d %02d:%02d", t.month, t.day, t.year, t.hour, t.minute);
  if (entry.directory) return Format(u"%s          %s        %s", time, u"<DIR>", entry.name);
  return Format(u"%s     %10d        %s", time, entry.size, entry.name);
}

// An empty listing has no line to stand on, so the focus goes to the drives instead.
void FocusList() {
  ElementNode* files = page.window.FindNodeByKey(oc::kFileList);
  ElementNode* drives = page.window.FindNodeByKey(oc::kDriveList);
  if (files && !page.listing.empty()) return files->Focus();
  if (drives) drives->Focus();
}

// Shows the page focused on the listing.
void ListOcProfileFolder() {
  Result<std::vector<DirectoryEntry>> listing = ListFolder(page.path);
  page.listing = listing ? std::move(*listing) : std::vector<DirectoryEntry>{};
  if (ElementNode* list = page.window.FindNodeByKey(oc::kFileList)) list->Refresh();
  if (ElementNode* path = page.window.FindNodeByKey(oc::kPath)) path->Refresh(UpdateState::Value);
  // The first listing is made before the window is shown; OpenOcProfilePage sets the focus itself
  // in that case.
  if (page.window.IsShown()) FocusList();
}

// The lines keep the order of the listing, because a choice comes back as no more than an index.
std::vector<String> FileLines() {
  std::vector<String> lines;
  for (const DirectoryEntry& entry : page.listing) lines.push_back(EntryLine(entry));
  return lines;
}

// Same order as page.volumes, which OnOcDriveChosen indexes with the line chosen.
std::vector<String> DriveNames() {
  std::vector<String> names;
  for (const Volume& volume : page.volumes) names.push_back(volume.Name());
  return names;
}

void AskLeaveOcProfile() {
  if (!Ask(StringId::OcLeaveTitle, StringId::OcLeaveText)) return;
  // Both steps are needed: done ends the loop in OpenOcProfilePage, and QuitModal makes the
  // running RunModal return so that the loop tests it.
  page.done = true;
  toolkit::GetApplication().QuitModal();
}

void OnOcDriveChosen(size_t index) {
  if (index >= page.volumes.size()) return;
  page.path = page.volumes[index].Name();
  ListOcProfileFolder();
}

void LoadProfile(const String& path) {
  Result<OpenedFile> file = OpenFileByPath(page.volumes, path, efi::FileMode::Read);
  if (!file) return;
  PoolBuffer bytes = ReadWholeFile(**file);
  // An empty file is reported like a failed read, and the callback is not asked.
  if (bytes.size() == 0) return Tell(StringId::OcProfileTitle, StringId::OcReadFailed);
  uint64_t size = bytes.size();
  // The callback gets a pointer into this buffer, so bytes has to outlive the call.
  uint8_t* data = bytes.data();
  switch (static_cast<ImportResult>(page.callback(OcProfileMode::Import, &size, &data))) {
    case ImportResult::Applied: return Tell(StringId::OcProfileTitle, StringId::OcLoaded);
    case ImportResult::Damaged: return Tell(StringId::OcProfileTitle, StringId::OcDamaged);
    case ImportResult::OtherPlatform:
      return Tell(StringId::OcProfileTitle, StringId::OcOtherPlatform);
    case ImportResult::OtherCpu: return Tell(StringId::OcProfileTitle, StringId::OcOtherCpu);
  }
  // Reached when the callback returns a number outside ImportResult, such as -4.
  Tell(StringId::OcProfileTitle, StringId::OcLoadFailed);
}

void OnOcFileChosen(size_t index) {
  const Result<std::vector<DirectoryEntry>> fresh = ListFolder(page.path);
  if (!fresh || index >= fresh->size()) return;
  const DirectoryEntry& entry = (*fresh)[index];
  if (entry.directory) {
    page.path =
        entry.name == kParentFolder ? ParentFolder(page.path) : page.path + entry.name + u"\\";
    return ListOcProfileFolder();
  }
  if (!Ask(StringId::OcProfileTitle, StringId::OcLoadQuestion)) return;
  LoadProfile(page.path + entry.name);
}

std::optional<String> AskForName(StringId prompt) {
  // One place more than the limit, and zeroed, so the text is terminated even at full length. If
  // nothing was typed, the first character stays 0 and the caller gives up without a message.
  char16_t name[kNameLength + 1] = {};
  engine::upcall::ShowEditBox(engine::EngineHiiHandle(), StringId::OcProfileTitle, prompt, name,
                              kNameLength);
  if (name[0] == 0) return std::nullopt;
  return String{name};
}

// Replaces any file of that name. Only a complete write counts as saved.
void SaveFile(const String& path, Bytes contents) {
  switch (ReplaceFile(page.volumes, path, contents)) {
    // A file that cannot be created at all gets the message about NTFS; one cut short gets the
    // general failure.
    case FileWrite::NotCreated: return Tell(StringId::OcNtfsTitle, StringId::OcNtfs);
    case FileWrite::Incomplete: return Tell(StringId::OcProfileTitle, StringId::OcSaveFailed);
    case FileWrite::Written:
      // The message is a function that the box evaluates, so it takes its own copy of the path.
      return Tell(StringId::OcSavedTitle,
                  [path] { return Format(EngineText(StringId::OcSaved), path); });
  }
}

void SaveProfile() {
  const std::optional<String> name = AskForName(StringId::OcSavePrompt);
  if (!name) return;
  // The settings are exported before anything on the drive is touched.
  uint64_t size = 0;
  uint8_t* data = nullptr;
  page.callback(OcProfileMode::Export, &size, &data);
  // The callback's return value is not used, so success is judged by its output: data and size
  // start out empty, and either one still empty means that nothing was exported. No file is
  // touched then.
  if (!data || size == 0) return Tell(StringId::OcProfileTitle, StringId::OcSaveFailed);
  SaveFile(page.path + *name + String{kProfileSuffix}, {data, static_cast<size_t>(size)});
}

void SaveSettingsText() {
  const std::optional<String> name = AskForName(StringId::OcSaveSettingsPrompt);
  if (!name) return;
  const std::vector<String> lines = CollectCurrentSettings();
  // With no settings to list, no file is created or replaced.
  if (lines.empty()) return;
  SaveFile(page.path + *name + String{kSettingsSuffix}, SettingsFileText(ClockLine(), lines));
}

void OnOcProfileKey(const ActionEvent&) {
  const KeyRecord key = toolkit::GetApplication().current_key();
  if (key.scan_code != ScanCode::F2) return;
  constexpr uint32_t kControl = efi::kLeftControlPressed | efi::kRightControlPressed;
  // F2 with either Control key saves the readable text; F2 without one saves a profile.
  if (key.shift_state & kControl) {
    SaveSettingsText();
  } else {
    SaveProfile();
  }
  // Lists the folder again so that a new file appears. This also happens after a cancelled or
  // failed save.
  ListOcProfileFolder();
}

String ModelLine() { return EngineText(StringId::OcModel) + u" " + Widen(settings::kModel); }
String VersionLine() {
  return EngineText(StringId::OcVersion) + u" " + Widen(settings::kVersionMajor) +
         Widen(settings::kVersionMinor);
}
String DateLine() { return EngineText(StringId::OcDate) + u" " + Widen(settings::kBuildDate); }
// The label is given this function rather than a text, so refreshing its value is enough to show a
// changed path.
String PathLine() {
  return EngineText(StringId::OcFilePath) + u" " + toolkit::kKeepEndMark + page.path;
}

// The lists too get their entries from functions, so the tree is built once for an opening and
// refreshed after that. It has to exist before ListOcProfileFolder looks for its elements.
void BuildOcProfilePage() {
  // clang-format off
  page.window.Build(Screen(oc::kRoot, {.on_escape = AskLeaveOcProfile, .on_key = OnOcProfileKey}, {
      Image(style::kBackdrop),
      Image(style::kHeaderBackdrop),
      Image(style::kHeaderRule),
      BrandMark(),
      Label(oc::kTitle, StringId::OcProfileTitle),
      Label(oc::kIntro, StringId::OcProfileIntro),
      Image(oc::kCard),
      Label(oc::kSubtitle, StringId::OcProfileFiles),
      Label(oc::kModel, ModelLine),
      Label(oc::kVersion, VersionLine),
      Label(oc::kDate, DateLine),
      Label(oc::kPath, PathLine),
      Label(oc::kDriveTitle, StringId::OcDrive),
      Label(oc::kFolderTitle, StringId::OcFolder),
      OptionList(oc::kDriveList, {.entries = DriveNames, .on_choose = OnOcDriveChosen}),
      OptionList(oc::kFileList, {.entries = FileLines, .on_choose = OnOcFileChosen}),
      Image(oc::kHelpCard),
      Image(oc::kHelpIcon),
      Label(oc::kHelpTitle, StringId::OcHelp),
      Label(oc::kHelpText, StringId::OcKeyHelp),
      Button(oc::kExit, StringId::OcExit, AskLeaveOcProfile),
  }));
  // clang-format on
}

// The board's own forms, and the pages of the platform's health and credential services, are not
// settings of a profile.
bool IsListedPage(const engine::PageRecord& record) {
  if (!record.hii_handle || record.form_id == 0) return false;
  const auto& form_sets = engine::Forms().form_sets;
  // The index is checked before it is used below; a page that points to no form set is left out.
  if (record.form_set >= form_sets.size()) return false;
  const Guid& guid = form_sets[record.form_set].guid;
  if (guid == kLinkedFormSetGuid || guid == ifr::kDriverHealthFormSetGuid ||
      guid == ifr::kUserCredentialFormSetGuid)
    return false;
  // Form ids are compared after the form set, since the set of the page has to qualify first.
  return !Contains(kUnlistedForms, record.form_id);
}

String SettingLine(const String& name, const ControlRecord& control) {
  ByteVector value(engine::GetQuestionStorageWidth(control.opcode));
  if (Failed(engine::ReadVariableValue(control.variable, engine::GetQuestionVarOffset(control),
                                       value))) {
    // A value that cannot be read is still listed, as if its bytes were zero, and nothing of a
    // partial read remains.
    std::ranges::fill(value, 0);
  }
  // Colour escapes serve the screen and would be stray characters in a text file.
  String line =
      Format(u"%s [%s]", name, post::StripColorEscapes(QuestionValueText(control, value)));
  // Only shortens: without the minimum, resize would pad a short line with null characters. A line
  // of 120 characters loses its last 21, the closing bracket among them.
  line.resize(std::min(line.size(), kMaxLineLength));
  return line;
}

}  // namespace

// The lines follow the order of the pages and of the controls on them. The names are built with
// the same page filter that the loop applies, so both cover the same pages.
std::vector<String> CollectCurrentSettings() {
  const SettingNames names{IsListedPage};
  std::vector<String> lines;
  for (const engine::PageRecord& record : engine::Forms().pages) {
    if (!IsListedPage(record)) continue;
    for (const ControlRecord& control : record.controls) {
      if (IsSettingQuestion(control)) lines.push_back(SettingLine(names.Of(control), control));
    }
  }
  return lines;
}

// The result is the byte order mark, the time line and then the settings, each line closed by a
// carriage return and line feed, with no null at the end. A time line of 10 characters and one
// setting of 20 make 1 + 12 + 22 = 35 characters, or 70 bytes.
ByteVector SettingsFileText(StringView time_line, std::span<const String> lines) {
  String text{kByteOrderMark};
  const auto append = [&text](StringView line) {
    text += line;
    text += u"\r\n";
  };
  append(time_line);
  for (const String& line : lines) append(line);
  ByteVector bytes(text.size() * sizeof(char16_t));
  std::memcpy(bytes.data(), text.data(), bytes.size());
  return bytes;
}

}  // namespace frontend

namespace engine::upcall {

Status OpenOcProfilePage(OcProfileCallback callback) {
  using namespace frontend;
  // Refused before anything changes, because the load and save handlers call it without a test of
  // their own.
  if (!callback) return Status::InvalidParameter;
  std::vector<Volume> volumes = UsbVolumes();
  // Without a USB volume the page is not opened and its earlier state stays; the check also makes
  // front() valid below.
  if (volumes.empty()) {
    Tell(StringId::OcNoDrive, StringId::OcNoDriveHelp);
    return Status::LoadError;
  }
  // The old elements go before the volumes and path that their handlers use are replaced.
  page.window.FreeElementTree();
  page.callback = callback;
  page.volumes = std::move(volumes);
  page.path = page.volumes.front().Name();
  // Left over from the last opening, a true value would end the loop before it began.
  page.done = false;
  BuildOcProfilePage();
  ListOcProfileFolder();

  Window* const before = Windows().return_window;
  // Held weakly, because the element may be gone by the time this page closes; get() then has no
  // element to give.
  const WeakRef<ElementNode> focus = Windows().return_focus;
  SetReturnWindow(page.window);
  {
    // Marks a modal dialog as running for this block alone. The earlier value is back before the
    // previous window is shown again.
    const ScopedValue running{toolkit::SharedState().modal_dialog, true};
    ShowWindow(page.window);
    FocusList();
    toolkit::CApplication& application = toolkit::GetApplication();
    application.ClearLeftHeld();
    while (!page.done && !application.IsQuitting()) application.RunModal();
  }
  // Frees the elements but not the page object: its path, volumes and listing stay until the next
  // opening replaces them.
  page.window.FreeElementTree();
  if (before) {
    SetReturnWindow(*before, focus.get());
    ShowReturnWindow();
  }
  return Status::Success;
}

}  // namespace engine::upcall
