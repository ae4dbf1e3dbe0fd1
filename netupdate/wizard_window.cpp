/*
 * Builds one overlay popup that holds the five wizard pages and decides which of them is visible.
 * The pages are built together and stay in place: their handlers read `shown` and the shared
 * `Wizard()` object whenever they are asked, so changing the page means writing `shown.page` and
 * refreshing. Edit boxes write what is typed straight into `Wizard()`, while buttons either change
 * the page here or call the wizard's own handlers. `ShowWizardPage` may run before
 * `BuildNetworkWizard`; it then only records the page.
 */
#include "netupdate/wizard_window.h"

#include "engine/strings/hii_strings.h"
#include "frontend/elements/element_template.h"
#include "netupdate/wizard.h"
#include "resources/string_id.h"
#include "resources/styles/network_wizard.h"
#include "toolkit/core/text/text_view.h"

namespace netupdate {
namespace {

namespace wizard = frontend::style::wizard;
using frontend::ElementTemplate;
using frontend::ElementType;
using frontend::Label;
using frontend::StyleKey;
using frontend::UpdateState;
using frontend::ValueKind;
using frontend::Window;

// The largest octets: the first of an address that a host may have, and any other.
constexpr uint16_t kFirstOctetCap = 223;
constexpr uint16_t kOctetCap = 255;
// What the boxes take: the longer logins are refused when the connection starts, and an octet
// above its cap is lowered to it.
constexpr uint16_t kLoginBoxLength = 255;
// Three digits fit in a box, so 256 to 999 can be typed and reach `StoreOctet`, which does the
// lowering.
constexpr uint64_t kOctetBoxMaximum = 999;

// The wizard's window, reached only in this file.
Window window{Window::Kind::Overlay, Window::InputPanel::Yes};

struct WindowState {
  WizardPage page = WizardPage::ConnectionType;
  bool downloading_note = false;
  frontend::Window* before = nullptr;
};
// What the window shows, reached only in this file.
WindowState shown;

bool CapsFirstOctetAt223(AddressField field) { return field != AddressField::SubnetMask; }

// Typing 300 as the first octet of the gateway stores 223; as its second octet, or anywhere in the
// subnet mask, it stores 255.
void StoreOctet(AddressField field, size_t index, uint64_t typed) {
  const uint16_t cap = index == 0 && CapsFirstOctetAt223(field) ? kFirstOctetCap : kOctetCap;
  // The field's numeric value picks the row of `octets`, so the order of `AddressField` and the
  // size of that array belong together. The minimum is taken in 64 bits, before the cast:
  // narrowing first would turn 65536 into 0.
  Wizard().octets[static_cast<size_t>(field)][index] =
      static_cast<uint16_t>(std::min<uint64_t>(typed, cap));
}

// Compares with the one current page, so two different pages are never Normal at the same time.
toolkit::ControlState StateOf(WizardPage page) {
  return shown.page == page ? toolkit::ControlState::Normal : toolkit::ControlState::Hidden;
}

// The handler outlives this call, so it holds the page by value and looks up the state anew each
// time.
ElementTemplate WizardPageOf(WizardPage page, StyleKey style, frontend::ScreenTemplate children) {
  ElementTemplate element = frontend::Page(style, std::move(children));
  element.handlers.state = [page] { return StateOf(page); };
  return element;
}

// The pages share one place; each copy is a key of its own.
constexpr auto kTypePage = wizard::kPage;
constexpr auto kPppoePage = wizard::kPage;
constexpr auto kFixedPage = wizard::kPage;
constexpr auto kLatestPage = wizard::kPage;
constexpr auto kMessagePage = wizard::kPage;

// The handlers keep a reference to the field inside `Wizard()`, not a copy, so that object must
// stay in place for as long as the window exists.
ElementTemplate TextBox(StyleKey style, bool secret) {
  SecretText& text = secret ? Wizard().password : Wizard().account;
  return {ElementType::EditBox,
          style,
          secret ? ValueKind::Password : ValueKind::Text,
          {.value = [&text] { return toolkit::Value{String{text.View()}}; },
           .options = [] { return toolkit::OptionData{toolkit::TextLimits{0, kLoginBoxLength}}; },
           .on_activate =
               [&text](const toolkit::ActionEvent& event) {
                 if (event.text) text.Assign(*event.text);
               }}};
}

// The value is read back from `Wizard()`, so an octet that was lowered to its cap is what the box
// gets at its next read.
ElementTemplate OctetBox(StyleKey style, AddressField field, size_t index) {
  return {
      ElementType::EditBox,
      style,
      ValueKind::Signed16,
      {.value =
           [field, index] {
             return toolkit::Value{Wizard().octets[static_cast<size_t>(field)][index]};
           },
       .options = [] { return toolkit::OptionData{toolkit::NumberLimits{0, kOctetBoxMaximum, 1}}; },
       .on_activate =
           [field, index](const toolkit::ActionEvent& event) {
             // Tests whether the event carries a number, not whether the number is nonzero: a
             // typed 0 is stored.
             if (event.number) StoreOctet(field, index, *event.number);
           }}};
}

// The styles of one address row, by row.
struct AddressRow {
  StyleKey prompt;
  std::array<StyleKey, 4> octets;
  std::array<StyleKey, 3> dots;
};

// The row is a template argument because the constexpr styles need it at compile time. Each
// instantiation also has its own static objects, which keeps the styles of the four rows distinct
// and alive after the return.
template <int kRow>
AddressRow RowStyles() {
  static constexpr auto prompt = wizard::AddressPrompt(kRow);
  static constexpr auto octet0 = wizard::Octet(kRow, 0);
  static constexpr auto octet1 = wizard::Octet(kRow, 1);
  static constexpr auto octet2 = wizard::Octet(kRow, 2);
  static constexpr auto octet3 = wizard::Octet(kRow, 3);
  static constexpr auto dot0 = wizard::Dot(kRow, 0);
  static constexpr auto dot1 = wizard::Dot(kRow, 1);
  static constexpr auto dot2 = wizard::Dot(kRow, 2);
  return {prompt, {octet0, octet1, octet2, octet3}, {dot0, dot1, dot2}};
}

void AddAddressRow(frontend::ScreenTemplate& page, const AddressRow& row, StringId prompt,
                   AddressField field) {
  page.push_back(Label(row.prompt, prompt));
  for (size_t i = 0; i < row.octets.size(); ++i) {
    page.push_back(OctetBox(row.octets[i], field, i));
    // Dots follow octets 0, 1 and 2 but not 3, so a row adds eight elements: the prompt, four
    // boxes and three dots.
    if (i < row.dots.size()) page.push_back(Label(row.dots[i], StringId::AddressDot));
  }
}

// Groups the results exactly as `MessageText` does. A result that gets its own case here needs one
// there too, or its title will stand over the general network text.
String MessageTitle() {
  switch (Wizard().result) {
    case ResultKind::IndexNotFound:
    case ResultKind::DownloadFailed: return engine::GetHiiString(StringId::FileNotFound);
    case ResultKind::UpToDate: return engine::GetHiiString(StringId::Smile);
    case ResultKind::CopyFailed: return engine::GetHiiString(StringId::UsbOutOfResources);
    default: return engine::GetHiiString(StringId::ConnectionFailedTitle);
  }
}

String MessageText() {
  switch (Wizard().result) {
    case ResultKind::IndexNotFound:
    case ResultKind::DownloadFailed: return engine::GetHiiString(StringId::ServerConnectionFailed);
    case ResultKind::UpToDate: return engine::GetHiiString(StringId::BiosUpToDate);
    case ResultKind::CopyFailed: return engine::GetHiiString(StringId::PlugInUsbDrive);
    default: return engine::GetHiiString(StringId::CheckNetwork);
  }
}

// The first callback passes the type on to the wizard; the second only notes it in
// `focused_button`, which `ResetWizard` sets back to None.
frontend::ElementTemplate TypeButton(StyleKey style, StringId text, ConnectionType type) {
  return frontend::ChoiceButton(
      style, text, [type] { OnConnectionTypeButton(type); },
      [type] { Wizard().focused_button = type; });
}

// The DHCP button stands for `ConnectionType::Cable`, the one choice here that has no settings
// page of its own.
frontend::ScreenTemplate ConnectionTypePage() {
  using frontend::Button;
  // clang-format off
  return {
      Label(wizard::kTitle, StringId::NetworkConnection),
      Label(wizard::kText, StringId::SelectConnectionType),
      frontend::Image(wizard::kRule),
      frontend::Page(wizard::kButtonRow, {
          TypeButton(wizard::kDhcpButton, StringId::Dhcp, ConnectionType::Cable),
          TypeButton(wizard::kPppoeButton, StringId::Pppoe, ConnectionType::Pppoe),
          TypeButton(wizard::kFixedIpButton, StringId::FixedIp, ConnectionType::FixedAddresses),
          Button(wizard::kNextButton, StringId::Next, OnConnectionTypeNext),
          Button(wizard::kCancelButton, StringId::WizardCancel, CloseWizard),
      }),
  };
  // clang-format on
}

// Going back keeps the account and password, as `ShowWizardPage` does not touch them;
// `CloseWizard` clears them.
frontend::ScreenTemplate PppoePage() {
  return {
      Label(wizard::kTitle, StringId::PppoeTitle),
      Label(wizard::kText, StringId::PppoeAccountPrompt),
      frontend::Image(wizard::kRule),
      Label(wizard::kAccountPrompt, StringId::AccountLabel),
      TextBox(wizard::kAccountBox, false),
      Label(wizard::kPasswordPrompt, StringId::PasswordLabel),
      TextBox(wizard::kPasswordBox, true),
      frontend::Button(wizard::kBackButton, StringId::Back,
                       [] { ShowWizardPage(WizardPage::ConnectionType); }),
      frontend::Button(wizard::kOkButton, StringId::WizardOk, OnNetworkSettingsOk),
  };
}

// Each call pairs a row of styles with the field that its boxes edit. OK has the same handler as
// on the PPPoE page and passes nothing that tells the two apart.
frontend::ScreenTemplate FixedAddressPage() {
  frontend::ScreenTemplate page{
      Label(wizard::kTitle, StringId::FixedIpTitle),
      Label(wizard::kText, StringId::EnterAddresses),
      frontend::Image(wizard::kRule),
  };
  AddAddressRow(page, RowStyles<0>(), StringId::IpAddressLabel, AddressField::Station);
  AddAddressRow(page, RowStyles<1>(), StringId::SubnetMaskLabel, AddressField::SubnetMask);
  AddAddressRow(page, RowStyles<2>(), StringId::GatewayLabel, AddressField::Gateway);
  AddAddressRow(page, RowStyles<3>(), StringId::PrimaryDnsLabel, AddressField::DnsServer);
  page.push_back(frontend::Button(wizard::kBackButton, StringId::Back,
                                  [] { ShowWizardPage(WizardPage::ConnectionType); }));
  page.push_back(frontend::Button(wizard::kOkButton, StringId::WizardOk, OnNetworkSettingsOk));
  return page;
}

frontend::ScreenTemplate LatestBiosPage() {
  // Built apart from the list so that it can be given a state handler, which lets the note appear
  // without rebuilding the page.
  ElementTemplate note = Label(wizard::kDownloading, StringId::Downloading);
  note.handlers.state = [] {
    return shown.downloading_note ? toolkit::ControlState::Normal : toolkit::ControlState::Hidden;
  };
  return {
      Label(wizard::kNoteTitle, StringId::Note),
      Label(wizard::kLatestLabel, StringId::LatestBiosFile),
      Label(wizard::kLatestName, [] { return toolkit::kKeepEndMark + Wizard().latest_file; }),
      Label(wizard::kQuestion, StringId::DownloadQuestion),
      note,
      frontend::Button(wizard::kDownloadOk, StringId::WizardOk, OnDownloadBiosOk),
      frontend::Button(wizard::kDownloadCancel, StringId::WizardCancel, CloseWizard),
  };
}

// Title and text are passed as functions, not called here: the result is not yet known when the
// page is built.
frontend::ScreenTemplate MessagePage() {
  return {
      Label(wizard::kMessageTitle, MessageTitle),
      Label(wizard::kMessageText, MessageText),
      frontend::Button(wizard::kMessageOk, StringId::WizardOk, CloseWizard),
  };
}

// Must give each page the same key as `BuildNetworkWizard` does, or `ShowWizardPage` will not find
// the page's node to focus.
StyleKey PageKey(WizardPage page) {
  switch (page) {
    case WizardPage::ConnectionType: return kTypePage;
    case WizardPage::Pppoe: return kPppoePage;
    case WizardPage::FixedAddresses: return kFixedPage;
    case WizardPage::LatestBios: return kLatestPage;
    case WizardPage::Message: return kMessagePage;
  }
  // Reached only with a value outside the enumeration. The switch has no default, so a compiler
  // can warn about a page that was left out.
  return kTypePage;
}

}  // namespace

frontend::Window& WizardWindow() { return window; }

// Escape is handled on the popup itself, so it closes the wizard in the same way whichever page is
// shown.
void BuildNetworkWizard() {
  const frontend::Handlers handlers{.on_escape = CloseWizard};
  // clang-format off
  window.Build(frontend::Popup(frontend::style::kFullScreen, handlers, {
      frontend::Image(frontend::style::kVeil),
      frontend::Image(wizard::kBand),
      WizardPageOf(WizardPage::ConnectionType, kTypePage, ConnectionTypePage()),
      WizardPageOf(WizardPage::Pppoe, kPppoePage, PppoePage()),
      WizardPageOf(WizardPage::FixedAddresses, kFixedPage, FixedAddressPage()),
      WizardPageOf(WizardPage::LatestBios, kLatestPage, LatestBiosPage()),
      WizardPageOf(WizardPage::Message, kMessagePage, MessagePage()),
  }));
  // clang-format on
}

WizardPage CurrentWizardPage() { return shown.page; }

// The page and the note are set before the refresh because the state handlers read them. Clearing
// the note keeps one from an earlier download off the newly shown page.
void ShowWizardPage(WizardPage page) {
  shown.page = page;
  shown.downloading_note = false;
  if (!window.root()) return;
  window.Refresh(UpdateState::Fill);
  frontend::ElementNode* node = window.FindNodeByKey(PageKey(page));
  // A page without a node passes a null focus; the window is shown all the same.
  frontend::ShowWindow(window, node ? node->FindFocusableNode() : nullptr);
}

// Changes state only: it neither refreshes the window nor touches the login and the octets.
void ResetWizard() {
  shown.page = WizardPage::ConnectionType;
  Wizard().selected_button = ConnectionType::None;
  Wizard().focused_button = ConnectionType::None;
}

// Serves Escape, both Cancel buttons and the message's OK. The login is wiped, but the typed
// octets stay in `Wizard()`.
void CloseWizard() {
  ResetWizard();
  Wizard().account.Clear();
  Wizard().password.Clear();
  frontend::ShowReturnWindow();
}

// Leaves page and focus alone, unlike `ShowWizardPage`, which also turns the note off again.
void ShowDownloadingNote(bool shown_now) {
  shown.downloading_note = shown_now;
  window.Refresh(UpdateState::Condition);
}

}  // namespace netupdate
