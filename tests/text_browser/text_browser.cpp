#include "tests/text_browser/text_browser.h"

#include "engine/forms/page_tables.h"
#include "engine/forms/setup_data.h"
#include "engine/questions/callbacks.h"
#include "engine/services/form_browser.h"
#include "engine/strings/hii_protocols.h"
#include "engine/strings/hii_strings.h"
#include "engine/variables/defaults.h"
#include "engine/variables/variable_cache.h"
#include "platform/protocol.h"
#include "post/boot/boot_items.h"
#include "post/hooks/setup_hooks.h"
#include "post/post_manager.h"
#include "post/text/screen_buffer.h"
#include "post/textui/text_application.h"
#include "post/widgets/application_state.h"
#include "resources/string_id.h"
#include "tests/support/ifr_builder.h"

namespace {

constexpr uint64_t kRest = Milliseconds(300);
// The highlight of a focused prompt: white on grey.
constexpr uint8_t kFocusedPrompt = 0x7F;

void RegisterEngineStrings(efi::Handle image) {
  const auto* packages = HandleProtocol<efi::HiiPackageListHeader>(image);
  auto* database = LocateProtocol<efi::HiiDatabaseProtocol>();
  efi::HiiHandle handle = nullptr;
  ASSERT_TRUE(packages && database);
  ASSERT_EQ(database->NewPackageList(database, packages, nullptr, &handle), Status::Success);
  engine::EngineHiiHandle() = handle;
}

void StartEngine(efi::Handle image) {
  RegisterEngineStrings(image);
  ASSERT_TRUE(engine::LocateHiiProtocols());
  post::AllocateScreenBuffers();
  auto data = engine::LoadSetupData(image);
  ASSERT_TRUE(data);
  data->model.setup_title = StringId::SetupTitle;
  data->model.version_line = StringId::VersionLine;
  engine::IndexSetupData(*std::move(data));
  ASSERT_EQ(engine::BuildVariableCache(), Status::Success);
  // As the power-on flow has done before setup.
  post::BuildLanguageList();
  engine::FormatVersionStrings();

  ASSERT_EQ(engine::BuildPageTables(), Status::Success);
  engine::BroadcastBrowserAction(engine::CallbackRequest::FormOpen);
  ASSERT_EQ(engine::LoadBootOrderDefaults(), Status::Success);
  ASSERT_EQ(engine::BuildVariableCache(&engine::StandardDefaults()), Status::Success);
  engine::BroadcastBrowserAction(engine::CallbackRequest::Retrieve);
  post::AdjustPageListAtStart();
  // The engine's own messages go through the post manager, as the driver installs it.
  efi::Handle handle = nullptr;
  ASSERT_EQ(InstallProtocol(handle, &post::PostManager()), Status::Success);
}

void ExitBrowser() { post::TextApplicationStatus().exit_requested = true; }

constexpr post::TextHotKey kHotKeys[] = {{{TextBrowser::kExitKey}, ExitBrowser}};

}  // namespace

void TextBrowser::Start() {
  firmware.clock.Start([this] {
    StartEngine(firmware.image);
    post::TextApplication browser;
    ASSERT_EQ(browser.Bind(kHotKeys), Status::Success);
    EXPECT_EQ(browser.Run(), Status::Success);
  });
  ASSERT_TRUE(RunUntil([this] { return firmware.console.Shows(u"Main"); }, Seconds(10)))
      << firmware.debug_log << Screen();
  RunFor(kRest);
}

void TextBrowser::Key(efi::ScanCode key) {
  firmware.keyboard.Press(key);
  (void)RunUntil([this] { return firmware.keyboard.Idle(); }, Seconds(10));
  RunFor(kRest);
}

void TextBrowser::Key(char16_t character) {
  firmware.keyboard.Press(character);
  (void)RunUntil([this] { return firmware.keyboard.Idle(); }, Seconds(10));
  RunFor(kRest);
}

void TextBrowser::Keys(StringView characters) {
  for (const char16_t character : characters) Key(character);
}

String TextBrowser::ValueOf(StringView prompt) const {
  const fake::TextConsole& console = firmware.console;
  for (size_t row = 0; row < console.Rows(); ++row) {
    const String text = console.Row(row);
    const size_t at = text.find(prompt);
    if (at == String::npos) continue;
    const size_t value = text.find_first_not_of(u' ', at + prompt.size());
    if (value == String::npos) return {};
    // The main frame ends before its scroll bar.
    constexpr size_t kMainFrameEnd = 65;
    const String rest = text.substr(value, kMainFrameEnd - std::min(value, kMainFrameEnd));
    return rest.substr(0, rest.find_last_not_of(u' ') + 1);
  }
  return {};
}

String TextBrowser::FocusedPrompt() const {
  const fake::TextConsole& console = firmware.console;
  for (size_t row = 3; row < console.Rows() - 1; ++row) {
    String prompt;
    for (size_t column = 1; column < 40; ++column) {
      const auto& cell = console.At(column, row);
      if (cell.attribute == kFocusedPrompt) prompt += cell.character;
    }
    const size_t end = prompt.find_last_not_of(u' ');
    if (end != String::npos) return prompt.substr(prompt.find_first_not_of(u" ►"), end + 1);
  }
  return {};
}

void TextBrowser::FocusPrompt(StringView prompt) {
  constexpr int kMaxRows = 60;
  for (int row = 0; row < kMaxRows; ++row) {
    if (FocusedPrompt().starts_with(prompt)) return;
    Key(efi::ScanCode::Down);
  }
  ADD_FAILURE() << "The focus never reached " << fake::ToUtf8(prompt) << Screen();
}

String TextBrowser::CurrentTab() const {
  const engine::PageRecord* page =
      engine::GetPageRecord(post::TextApplicationStatus().current_page.value_or(0));
  return page ? engine::GetHiiString(page->hii_handle, page->title) : String{};
}

test::ConfigDriver& TextBrowser::AddTestDevice(Bytes stored) {
  constexpr Guid kDeviceForms{"4E1F2A93-7C5B-4D60-9A8E-1B3C5D7F9024"};
  constexpr ifr::VarStoreId kConfig = 1;
  constexpr size_t kConfigSize = 24;
  using Type = ifr::ValueType;
  test::Ifr forms;
  forms.FormSet(kDeviceForms, 2, 0)
      .VarStore(kConfig, kDeviceForms, "Config", kConfigSize)
      .Form(1, 2)
      .OrderedList({.id = 0x101, .store = kConfig, .offset = 0, .prompt = 3}, 3)
      .Option(4, 1)
      .Option(5, 2)
      .Option(6, 3)
      .End()
      .OneOf({.id = 0x102, .store = kConfig, .offset = 4, .prompt = 7}, Type::Uint32)
      .Option(8, 1, 0, Type::Uint32)
      .Option(9, 2, 0, Type::Uint32)
      .Default(0, 2, Type::Uint32)
      .End()
      .Numeric({.id = 0x103, .store = kConfig, .offset = 8, .prompt = 10}, Type::Uint8, 0, 20, 1)
      .InconsistentIf(11)
      .EqIdVal(0x103, 13)
      .End()
      .End()
      .Numeric({.id = 0x104, .store = kConfig, .offset = 9, .prompt = 14}, Type::Uint8,
               static_cast<uint8_t>(-128), 127, 1)
      .End()
      .Numeric({.id = 0x105, .store = kConfig, .offset = 16, .prompt = 15}, Type::Uint64,
               static_cast<uint64_t>(-1000), 1000, 1)
      .End();
  // Enough rows that the page scrolls.
  constexpr int kFillerRows = 30;
  for (int row = 0; row < kFillerRows; ++row) {
    const uint16_t prompt = row + 1 < kFillerRows ? 12 : 13;
    forms
        .Checkbox({.id = static_cast<ifr::QuestionId>(0x110 + row),
                   .store = kConfig,
                   .offset = 12,
                   .prompt = prompt})
        .End();
  }
  const ByteVector package = forms.End(2).Package();
  device_ = std::make_unique<test::ConfigDriver>(
      package, std::vector<String>{u"Test Device", u"Boot Sequence", u"First", u"Second", u"Third",
                                   u"Lane Width", u"Narrow", u"Wide", u"Retries",
                                   u"Thirteen retries are not allowed", u"Filler", u"Last Row",
                                   u"Offset", u"Limit"});
  device_->buffer = ToVector(stored);
  device_->buffer.resize(kConfigSize);
  return *device_;
}

ByteVector TextBrowser::Cached(engine::VariableIndex variable, size_t offset, size_t size) {
  const ByteVector& value = engine::VariableCache().at(variable);
  if (offset + size > value.size()) return {};
  return {value.begin() + offset, value.begin() + offset + size};
}

bool TextBrowser::PromptIsDrawnIn(StringView prompt, uint8_t foreground) const {
  const fake::TextConsole& console = firmware.console;
  for (size_t row = 0; row < console.Rows(); ++row) {
    const size_t column = console.Row(row).find(prompt);
    if (column != String::npos) return (console.At(column, row).attribute & 0x0F) == foreground;
  }
  return false;
}

ByteVector TextBrowser::PagedDeviceForms(bool with_sub_page) {
  constexpr Guid kPagedForms{"0B6D3E58-2F4A-4C71-8E93-5A1C7D2B6F40"};
  constexpr ifr::VarStoreId kConfig = 1;
  constexpr ifr::FormId kFirst = 1;
  constexpr ifr::FormId kDetails = 2;
  test::Ifr forms;
  forms.FormSet(kPagedForms, 2, 0)
      .VarStore(kConfig, kPagedForms, "Port", 1)
      .Form(kFirst, 2)
      .Ref(kDetails, {.id = 0x201, .prompt = 3})
      .End();
  if (with_sub_page) {
    forms.Form(kDetails, 3)
        .Checkbox({.id = 0x202, .store = kConfig, .offset = 0, .prompt = 4})
        .End()
        .End();
  }
  return forms.End(2).Package();
}

test::ConfigDriver& TextBrowser::AddPagedDevice() {
  paged_device_ = std::make_unique<test::ConfigDriver>(
      PagedDeviceForms(), std::vector<String>{u"Port Device", u"Port Details", u"Port Enabled"}, 2);
  paged_device_->buffer.resize(1);
  return *paged_device_;
}

void TextBrowser::OpenTestDevice() { OpenFirstPageOf(device_.get()); }
void TextBrowser::OpenPagedDevice() { OpenFirstPageOf(paged_device_.get()); }

void TextBrowser::OpenFirstPageOf(const test::ConfigDriver* device) {
  for (const engine::PageRecord& page : engine::Forms().pages) {
    if (!device || page.hii_handle != device->hii_handle) continue;
    post::RunningTextApplication()->SetCurrentPage(page.id);
    RunFor(kRest);
    return;
  }
  ADD_FAILURE() << "The device has no page";
}
