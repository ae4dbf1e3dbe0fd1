/*
 * Drives the update wizard by clicks and typed text on a simulated machine, with the five network
 * interfaces replaced by tables of small functions. Those functions cannot carry state, so they
 * reach the running test through the global client pointer, which the fixture aims at its own
 * FakeClient. A test sets the answers it wants in that object, walks the pages, and then compares
 * the recorded calls, the texts on the screen and the stored variables. Answers have to be set
 * before the click that starts the connection, because the wizard runs on to its result page from
 * there.
 */
#include "netupdate/wizard.h"

#include <algorithm>
#include <cstring>

#include "board/flash/flash_device.h"
#include "board/flash_driver/flash_driver.h"
#include "engine/strings/hii_strings.h"
#include "netupdate/wizard_window.h"
#include "platform/pool.h"
#include "platform/protocol.h"
#include "platform/protocols/guids.h"
#include "platform/protocols/post_manager.h"
#include "platform/protocols/setup_variable.h"
#include "platform/settings.h"
#include "platform/text.h"
#include "platform/variable.h"
#include "resources/string_id.h"
#include "tests/machine/machine.h"
#include "tests/machine/text_fit.h"
#include "tests/support/paths.h"

namespace netupdate {
namespace {

// The content does not matter, only that the fixture registers these same bytes as an image and
// pairs them with a function that installs the flash driver.
constexpr std::string_view kDriverStandIn = "the flash driver's stand-in";
constexpr Guid kNetworkStackGuid{"D1405D16-7AFC-4695-BB12-41459D3695A2"};
// Installed with a null interface, just to bring a new handle into being for each fake device.
constexpr Guid kDeviceMarker{"5E1C7A42-9B0D-4F6E-8C3A-2D7B9E1F4A60"};

// The network client as the wizard sees it: the five interfaces, which record what they are asked
// and answer as the test says.
struct FakeClient {
  // The order matters: tests expect devices[0] to be tried first and devices[1] after it fails.
  std::vector<efi::Handle> devices;
  std::vector<std::string> calls;
  std::vector<efi::Handle> cable_starts;
  std::vector<efi::Handle> pppoe_inits;
  std::vector<PPPOE_SERVICE*> pppoe_stops;
  std::vector<std::string> login_names;
  std::vector<std::string> login_passwords;
  // Points at the caller's own struct, not at a copy, so that a test can see whether the password
  // in it was wiped after the attempt.
  PPPOE_CONFIG* config = nullptr;
  std::vector<efi::Ipv4Address> dns_servers;
  efi::Handle dns_device = nullptr;
  efi::Ipv4Address station;
  efi::Handle http_device = nullptr;
  // Used up from the front, one per call; when the list is empty the call succeeds.
  std::vector<Status> cable_answers;
  std::vector<Status> resolve_answers;
  size_t dns_handle_count = SIZE_MAX;  // All the devices.
  // With 4009 the wizard offers the file; with 4008 it reports that the BIOS is up to date.
  uint64_t index_version = 4009;
  Status download_answer = Status::Success;
  ByteVector image;
  uint64_t total = 0;
  uint64_t received = 0;

  HTTP_CONTEXT http_context{};
  // The HTTP context hands out a pointer to this array, so it lives here and not in the function
  // that fills it.
  IDX_RECORD records[kIdxRecordCount]{};
  String name = u"TALONX100.CAP";
  String path = u"/pub/VELK/mb/bios";
  // Counts the PPPoE services handed out, which gives each one a distinct pointer value.
  int services = 0;
};

// Must be set before any of the tables below is called; each new Wizard fixture points it at its
// own fake.
FakeClient* client = nullptr;

// Takes the next planned answer. With {NoMedia} the first call fails and the second finds the list
// empty and succeeds, which is how a test lets one device fail and the other work.
Status Next(std::vector<Status>& answers) {
  if (answers.empty()) return Status::Success;
  const Status answer = answers.front();
  answers.erase(answers.begin());
  return answer;
}

// Answers a request for handles with at most count of the devices. SIZE_MAX is cut down to the
// number there is. The list is allocated from the pool and not freed here, so it passes to the
// caller.
Status ListDevices(size_t count, size_t* out_count, efi::Handle** buffer) {
  count = std::min(count, client->devices.size());
  // One slot more than needed, so that the size is not zero even when there are no devices.
  auto* handles = static_cast<efi::Handle*>(AllocatePoolData(sizeof(efi::Handle) * (count + 1)));
  std::copy_n(client->devices.begin(), count, handles);
  *out_count = count;
  *buffer = handles;
  return Status::Success;
}

// The tables are filled by position, so the functions must stand in the order in which the
// protocol type declares its members.
NET_CABLE_PROTOCOL cable{
    nullptr,
    [](NET_CABLE_PROTOCOL*, size_t* count, efi::Handle** buffer) {
      return ListDevices(SIZE_MAX, count, buffer);
    },
    [](NET_CABLE_PROTOCOL*, efi::Handle device, efi::Ip4IpConfigData* config) {
      // Noted before the answer is chosen, so that starts that fail are recorded too.
      client->cable_starts.push_back(device);
      *config = {{{10, 0, 2, 15}}, {{255, 255, 255, 0}}, 0, nullptr};
      return Next(client->cable_answers);
    },
    [](NET_CABLE_PROTOCOL*) {
      client->calls.push_back("cable stop");
      return Status::Success;
    },
};

NET_PPPOE_PROTOCOL pppoe{
    nullptr,
    nullptr,
    [](NET_PPPOE_PROTOCOL*, size_t* count, efi::Handle** buffer) {
      return ListDevices(SIZE_MAX, count, buffer);
    },
    [](NET_PPPOE_PROTOCOL*, efi::Handle device, PPPOE_SERVICE** service, PPPOE_CONFIG* config) {
      // The login is copied into strings during the call, because the wizard clears its struct
      // afterwards. The service pointer is a mere number: the first is 0x1001, the second 0x1002,
      // and nothing here reads through it.
      client->pppoe_inits.push_back(device);
      client->login_names.push_back(config->Login_Name);
      client->login_passwords.push_back(config->Login_Password);
      client->config = config;
      *service = reinterpret_cast<PPPOE_SERVICE*>(uintptr_t{0x1000} + ++client->services);
      return Status::Success;
    },
    [](NET_PPPOE_PROTOCOL*, PPPOE_SERVICE* service) {
      // Only the second device's concentrator answers.
      return service == reinterpret_cast<PPPOE_SERVICE*>(uintptr_t{0x1001}) ? Status::Timeout
                                                                            : Status::Success;
    },
    [](NET_PPPOE_PROTOCOL*, PPPOE_SERVICE*, efi::Ipv4Address* local, efi::Ipv4Address* dns) {
      *local = {{100, 64, 0, 7}};
      *dns = {{100, 64, 0, 1}};
      return Status::Success;
    },
    [](NET_PPPOE_PROTOCOL*, PPPOE_SERVICE* service) {
      client->pppoe_stops.push_back(service);
      return Status::Success;
    },
};

NET_DNS_PROTOCOL dns{
    nullptr,
    nullptr,
    [](NET_DNS_PROTOCOL*, size_t* count, efi::Handle** buffer) {
      // This interface alone can list fewer devices than the others, for the case of a device that
      // it does not know.
      return ListDevices(client->dns_handle_count, count, buffer);
    },
    [](NET_DNS_PROTOCOL*, DNS_CONTEXT** context, const efi::Ipv4Address*) {
      *context = reinterpret_cast<DNS_CONTEXT*>(&client->calls);
      // The context only has to be a pointer that is not null; the fake functions that receive it
      // ignore it.
      return Status::Success;
    },
    [](NET_DNS_PROTOCOL*, efi::Handle device, efi::Ip4IpConfigData*, DNS_CONTEXT*) {
      client->dns_device = device;
      return Status::Success;
    },
    [](NET_DNS_PROTOCOL*, DNS_CONTEXT*, const char* host) {
      client->calls.push_back(std::string{"resolve "} + host);
      return Next(client->resolve_answers);
    },
    nullptr,
};

NET_HTTP_PROTOCOL http{
    nullptr,
    nullptr,
    nullptr,
    [](NET_HTTP_PROTOCOL*, size_t* count, efi::Handle** buffer) {
      return ListDevices(SIZE_MAX, count, buffer);
    },
    [](const char16_t* text, efi::Ipv4Address* address) {
      unsigned parts[4];
      // The address is written only when all four numbers were read; other text leaves it as it
      // was.
      if (std::sscanf(Narrow(text).c_str(), "%u.%u.%u.%u", &parts[0], &parts[1], &parts[2],
                      &parts[3]) == 4) {
        for (int i = 0; i < 4; ++i) address->bytes[i] = static_cast<uint8_t>(parts[i]);
      }
      return Status::Success;
    },
    [](NET_HTTP_PROTOCOL*, HTTP_CONTEXT** context, const efi::Ipv4Address* station,
       const efi::Ipv4Address*) {
      // Copied by value, so the test can compare it after the caller's variable is gone.
      client->station = *station;
      *context = &client->http_context;
      return Status::Success;
    },
    [](NET_HTTP_PROTOCOL*, efi::Handle device, efi::Ip4IpConfigData*, HTTP_CONTEXT*) {
      client->http_device = device;
      return Status::Success;
    },
    [](NET_HTTP_PROTOCOL*, HTTP_CONTEXT* context, const char* host, const char* path) {
      client->calls.push_back(std::string{"index "} + host + path);
      // Filled when the index is asked for, not at construction, so that a name or version set by
      // the test counts. The record holds raw pointers into name and path, which must not change
      // from here on. The other records stay zeroed.
      client->records[0] = {nullptr, client->name.data(), client->index_version, 26, 12,
                            28,      client->path.data()};
      context->IdexDataptr = client->records;
      return Status::Success;
    },
    nullptr,
    nullptr,
};

NET_DOWNLOAD_PROTOCOL download{
    nullptr,
    [](NET_DOWNLOAD_PROTOCOL*, const char* host, const char* path, uint8_t unzip,
       uint8_t copy_to_usb, uint8_t** image, uint64_t* size) {
      client->calls.push_back(std::string{"download "} + host + path);
      // Checked in each download: the wizard has to ask for both unpacking and the copy to the
      // stick.
      EXPECT_EQ(unzip, 1);
      EXPECT_EQ(copy_to_usb, 1);
      // A planned failure returns here, before image and size are written.
      TRY(client->download_answer);
      *image = client->image.data();
      *size = client->image.size();
      return Status::Success;
    },
    [](NET_DOWNLOAD_PROTOCOL*, uint64_t* total, uint64_t* received) {
      *total = client->total;
      *received = client->received;
      return Status::Success;
    },
};

// Where the wizard's boxes are on a 1024 x 768 screen.
constexpr gfx::IntPoint kAccountBox{622, 337};
constexpr gfx::IntPoint kPasswordBox{622, 381};
// Gives a point in the row of the first address, with boxes 92 pixels apart: Octet(2) is x = 479 +
// 184 = 663. The boxes are clicked by position because they have no label of their own.
constexpr gfx::IntPoint Octet(int column) { return {479 + 92 * column, 327}; }

// Prepares a machine on which the wizard can run to its end: two devices, the five fake
// interfaces, a flash driver and the variables that switch the network on. A test then changes the
// one thing it is about.
class Wizard : public Machine {
 protected:
  Wizard() {
    client = &fake;
    for (int i = 0; i < 2; ++i) {
      // A null handle asks the firmware to create one, so it is reset in each round; otherwise
      // both markers would go to the same handle.
      efi::Handle device = nullptr;
      EXPECT_EQ(InstallProtocol(device, kDeviceMarker, nullptr), Status::Success);
      fake.devices.push_back(device);
    }
    // The first call creates this handle and the next four add their interfaces to it.
    efi::Handle handle = nullptr;
    EXPECT_EQ(InstallProtocol(handle, &cable), Status::Success);
    EXPECT_EQ(InstallProtocol(handle, &pppoe), Status::Success);
    EXPECT_EQ(InstallProtocol(handle, &dns), Status::Success);
    EXPECT_EQ(InstallProtocol(handle, &http), Status::Success);
    EXPECT_EQ(InstallProtocol(handle, &download), Status::Success);
    // With no installer linked, the interfaces installed above are the ones that the wizard finds.
    NetworkClientLinks().install_interfaces = nullptr;
    NetworkClientLinks().set_dns_addresses = [](efi::Ipv4Address server, efi::Ipv4Address) {
      client->dns_servers.push_back(server);
    };
    firmware.images.Add(ElementBytes(kDriverStandIn), [](efi::Handle) {
      return flash_driver::InstallFlashDriver(
          {settings::kModel, "40", "09", "12/28/2026", settings::kFlashSize});
    });

    ByteVector stack(8);
    // The first byte switches the network stack on. With it at zero the wizard asks to enable the
    // network first.
    stack[0] = 1;
    EXPECT_EQ(SetVariable(u"NetworkStackVar", kNetworkStackGuid, kVariableStored, stack),
              Status::Success);
    // Read, changed and stored back, so that the other setup values keep their contents.
    SetupVariable setup = StoredSetup();
    setup.network_rom_policy = SetupVariable::kRomUefiOnly;
    StoreSetup(setup);
    // With this flag set, the boot leads to the page where the update method is chosen, which is
    // what OpenWizard clicks on.
    EXPECT_EQ(SetVariable(u"EnterLumoUpdate", kLumoUpdateGuid, kVariableStoredBootOnly,
                          AsBytes(uint8_t{1})),
              Status::Success);
  }

  // A choice needs two clicks: the first selects it and the second takes it. A failed ASSERT
  // leaves this helper only, so the calling test still goes on.
  void OpenWizard() {
    BootToSetup();
    ClickText(u"via Internet");
    ClickText(u"via Internet");
    ASSERT_TRUE(Shows(u"Please select the Internet connection type."));
  }

  // The second click runs the whole connection, up to the newest file or an error message, so
  // tests can check the result right after this returns.
  void ConnectByDhcp() {
    OpenWizard();
    ClickText(u"DHCP");
    ClickText(u"DHCP");
  }

  FakeClient fake;
};

// A name as long as a download allows keeps to its line, above the question, and shows its end.
TEST_F(Wizard, ALongFileNameShowsItsEndOnOneLine) {
  // With the server's folder, the 99 characters that a download path may have.
  fake.name = String(67, u'X') + u"_4009_BETA.CAP";
  // The name has 67 + 14 = 81 characters; the 17 of the folder and one separator bring the path to
  // 99.
  ConnectByDhcp();
  ASSERT_TRUE(Shows(u"Latest BIOS file:"));
  // The ellipsis stands in front: the head of the name is cut, since the version and extension are
  // at its end.
  EXPECT_TRUE(Shows(u"\u2026XXX"));
  EXPECT_TRUE(Shows(u"XXX_4009_BETA.CAP"));
  EXPECT_TRUE(FindTextFaults().empty()) << Describe(FindTextFaults());
  Screenshot("wizard_latest_bios_long_name");
}

TEST_F(Wizard, AStackThatIsOffIsTurnedOnAfterAskingAndTheUpdateResumesAfterTheReset) {
  // Eight zero bytes replace the fixture's value, which turns the stack off.
  ByteVector stack(8);
  ASSERT_EQ(SetVariable(u"NetworkStackVar", kNetworkStackGuid, kVariableStored, stack),
            Status::Success);
  BootToSetup();
  ClickText(u"via Internet");
  ClickText(u"via Internet");
  ASSERT_TRUE(Shows(u"enables the network-related items"));
  ClickText(u"No");
  EXPECT_FALSE(WasReset());
  EXPECT_TRUE(Shows(u"Please select the BIOS update method."));

  // One click is enough this time, as the choice is still selected from before the question.
  ClickText(u"via Internet");
  ClickText(u"Yes");
  // The reset does not have to come within the click, so the machine runs on until it does.
  ASSERT_TRUE(RunUntil([this] { return WasReset(); }));
  EXPECT_EQ(GetVariable(u"NetworkStackVar", kNetworkStackGuid).value_or({}).at(0), 1);
  EXPECT_EQ(StoredSetup().network_rom_policy, SetupVariable::kRomUefiOnly);
  EXPECT_EQ(GetVariable(u"EnterLumoUpdate", kLumoUpdateGuid).value_or({}), ByteVector{1});
}

TEST_F(Wizard, DhcpIsChosenByASecondPressAndFindsTheNewestBios) {
  OpenWizard();
  Screenshot("wizard_connection_type");
  ClickText(u"DHCP");
  EXPECT_TRUE(fake.cable_starts.empty()) << "the first press only selects";
  ClickText(u"DHCP");
  ASSERT_EQ(fake.cable_starts, std::vector<efi::Handle>{fake.devices[0]});
  EXPECT_EQ(fake.dns_servers.front().bytes, (std::array<uint8_t, 4>{192, 0, 2, 53}));
  EXPECT_EQ(fake.calls.front(), "resolve upload.update.test") << "no factory flag: upload server";
  // The index is the last thing asked for; no download starts before the user confirms.
  EXPECT_EQ(fake.calls.back(),
            "index upload.update.test/pub/VELK/mb/idx/AM4/private/TALON-X100-MAXI.idx");
  EXPECT_TRUE(Shows(u"Latest BIOS file:"));
  EXPECT_TRUE(Shows(u"TALONX100.CAP"));
  Screenshot("wizard_latest_bios");
}

// The page opens with a type highlighted by the focus; Next takes what is highlighted.
TEST_F(Wizard, NextTakesTheTypeThatLooksPicked) {
  OpenWizard();
  ClickText(u"Next");
  EXPECT_EQ(fake.cable_starts, std::vector<efi::Handle>{fake.devices[0]}) << "DHCP, shown first";
}

TEST_F(Wizard, AFailedStartIsTriedOnTheSecondDeviceWhichTheLaterStepsUse) {
  fake.cable_answers = {Status::NoMedia};
  ConnectByDhcp();
  EXPECT_EQ(fake.cable_starts, fake.devices);
  // Each interface lists the devices for itself, so the later steps must pick the same position in
  // their lists as the cable start did.
  EXPECT_EQ(fake.dns_device, fake.devices[1]);
  EXPECT_EQ(fake.http_device, fake.devices[1]);
  EXPECT_TRUE(Shows(u"TALONX100.CAP"));
}

TEST_F(Wizard, ASecondDeviceThatOneInterfaceLacksIsAFailureNotAGuess) {
  fake.cable_answers = {Status::NoMedia};
  // The cable interface lists two devices and this one only the first. Falling back to that one
  // would send the name lookup through a device that has no connection.
  fake.dns_handle_count = 1;
  ConnectByDhcp();
  EXPECT_EQ(fake.dns_device, nullptr);
  EXPECT_TRUE(Shows(u"Connection Failed."));
  EXPECT_NE(std::ranges::find(fake.calls, "cable stop"), fake.calls.end());
}

TEST_F(Wizard, ANameThatTimesOutIsAskedOfThePublicResolverTwiceMore) {
  fake.resolve_answers = {Status::Timeout, Status::Timeout, Status::Timeout};
  ConnectByDhcp();
  // One question to the first server and two to the public one make three. A further try on the
  // second device would find the answers used up and succeed, so the failure page also shows that
  // there was none.
  EXPECT_EQ(std::ranges::count(fake.calls, "resolve upload.update.test"), 3);
  EXPECT_TRUE(Shows(u"Connection Failed."));
  EXPECT_TRUE(Shows(u"Please check your network connection and try again."));
  Screenshot("wizard_message");
  EXPECT_NE(std::ranges::find(fake.calls, "cable stop"), fake.calls.end());
}

TEST_F(Wizard, TheRunningVersionIsUpToDateAndTheConnectionStays) {
  fake.index_version = 4008;
  ConnectByDhcp();
  EXPECT_TRUE(Shows(u"BIOS version is already up to date!"));
  EXPECT_EQ(std::ranges::find(fake.calls, "cable stop"), fake.calls.end());
  // The qualified name is needed: inside a test of this fixture, plain Wizard means the fixture
  // class and not the function that gives the wizard's state.
  EXPECT_TRUE(netupdate::Wizard().connected);
}

TEST_F(Wizard, PppoeLoginsAreCheckedCopiedOnceAndWiped) {
  OpenWizard();
  ClickText(u"PPPoE");
  ClickText(u"PPPoE");
  ASSERT_TRUE(Shows(u"Please enter your PPPoE account and password"));
  Click(kAccountBox);
  Type(String(33, u'a'));
  Click(kPasswordBox);
  Type(u"secret");
  ClickText(u"OK");
  EXPECT_TRUE(fake.pppoe_inits.empty()) << "a 33-character account is refused before any copy";
  EXPECT_TRUE(Shows(u"Connection Failed."));
  // The password goes even when the login is refused before any device is tried.
  EXPECT_TRUE(netupdate::Wizard().password.empty());

  // Closes the message and opens the connection types again, so the second login runs in the same
  // session as the refused one.
  ClickText(u"OK");
  ClickText(u"Internet (Offline)");
  ClickText(u"PPPoE");
  ClickText(u"PPPoE");
  Click(kAccountBox);
  Type(u"user@isp");
  Click(kPasswordBox);
  Type(u"secret");
  Screenshot("wizard_pppoe");
  ClickText(u"OK");
  // The first concentrator does not answer: its service is stopped before the second device's.
  ASSERT_EQ(fake.pppoe_inits, fake.devices);
  // Only the first service is stopped; the second carries the connection that is now in use.
  ASSERT_EQ(fake.pppoe_stops.size(), 1u);
  EXPECT_EQ(fake.pppoe_stops[0], reinterpret_cast<PPPOE_SERVICE*>(uintptr_t{0x1001}));
  EXPECT_EQ(fake.login_names, (std::vector<std::string>{"user@isp", "user@isp"}));
  EXPECT_EQ(fake.login_passwords.back(), "secret");
  // The name server that came with the PPPoE address is the last one set.
  EXPECT_EQ(fake.dns_servers.back().bytes, (std::array<uint8_t, 4>{100, 64, 0, 1}));
  ASSERT_TRUE(fake.config);
  EXPECT_EQ(fake.config->Login_Password[0], '\0') << "the copy is wiped after the attempt";
  EXPECT_TRUE(netupdate::Wizard().password.empty());
  EXPECT_TRUE(Shows(u"TALONX100.CAP"));
}

TEST_F(Wizard, FixedAddressesAreCappedAsTypedAndTriedOnEachDevice) {
  // The handles exist already, so this adds the protocol to them instead of creating new ones. The
  // cast is there because InstallProtocol takes the handle by reference.
  for (const efi::Handle device : fake.devices)
    ASSERT_EQ(
        InstallProtocol(*const_cast<efi::Handle*>(&device), efi::kIp4ConfigProtocolGuid, nullptr),
        Status::Success);
  // The first device fails at the name lookup, not at its start. Unlike a timeout, NotFound is not
  // asked again on the same device, which is why two lookups are expected below.
  fake.resolve_answers = {Status::NotFound};
  OpenWizard();
  ClickText(u"Fixed IP");
  ClickText(u"Fixed IP");
  ASSERT_TRUE(Shows(u"Please enter the following addresses:"));
  Click(Octet(0));
  // Removes the zero that the box starts with, so that the typed digits stand alone.
  Press(kBackspace);
  Type(u"230");
  Click(Octet(1));
  Press(kBackspace);
  Type(u"300");
  Click(Octet(2));
  Press(kBackspace);
  Type(u"7");
  Screenshot("wizard_fixed_ip");
  ClickText(u"OK");
  // 230 is cut to 223, the last first octet before the multicast range, and 300 to 255. The 7
  // stays, and the fourth box was not touched.
  EXPECT_EQ(netupdate::Wizard().octets[0], (std::array<uint16_t, 4>{223, 255, 7, 0}));
  EXPECT_EQ(std::ranges::count(fake.calls, "resolve upload.update.test"), 2)
      << "the first device's failure is tried again on the second";
  EXPECT_EQ(fake.dns_device, fake.devices[1]);
  EXPECT_EQ(fake.station.bytes, (std::array<uint8_t, 4>{223, 255, 7, 0}));
  EXPECT_TRUE(Shows(u"TALONX100.CAP"));
}

TEST_F(Wizard, TheLongestPromptsFitInRussian) {
  // The length is given so that the closing NUL belongs to the value: five letters and signs plus
  // one make 6. Without it the view would end before the NUL.
  const std::string_view russian{"ru-RU\0", 6};
  ASSERT_EQ(SetVariable(u"PlatformLang", efi::kGlobalVariableGuid, kVariableStored,
                        ElementBytes(russian)),
            Status::Success);
  BootToSetup();
  ClickText(u"через Интернет");
  ClickText(u"через Интернет");
  ClickText(u"Статический IP");
  ClickText(u"Статический IP");
  EXPECT_TRUE(Shows(u"Основной DNS-сервер:"));
  Screenshot("wizard_fixed_ip_ru");
}

TEST_F(Wizard, ADownloadIsFlashedThroughTheFlashTool) {
  // The fake hands out a pointer into this buffer, so it has to stay unchanged until the flashing
  // is done.
  fake.image = test::ReadFile(test::GeneratedPath("update_images/lzma_plain.cap"));
  ConnectByDhcp();
  ClickText(u"OK");
  ASSERT_TRUE(Shows(u"Do you really want to update BIOS?"));
  EXPECT_TRUE(Shows(u"Download successfully!"));
  // The path is the folder from the index record, a slash and the file name.
  EXPECT_EQ(fake.calls.back(), "download upload.update.test/pub/VELK/mb/bios/TALONX100.CAP");
  ClickText(u"Yes");
  ASSERT_TRUE(RunUntil([this] { return WasReset(); }));
  EXPECT_TRUE(std::ranges::equal(board::FlashContents(), fake.image));
}

TEST_F(Wizard, AFailedDownloadEndsTheConnection) {
  fake.download_answer = Status::Timeout;
  ConnectByDhcp();
  ClickText(u"OK");
  EXPECT_TRUE(Shows(u"File not found!"));
  EXPECT_NE(std::ranges::find(fake.calls, "cable stop"), fake.calls.end());
  // A timeout drops the connection, while a full stick, in the next test, keeps it.
  EXPECT_FALSE(netupdate::Wizard().connected);
}

// The image came in, but the stick did not take its copy: that is what the page says, and the
// connection stays for the next try.
TEST_F(Wizard, AFailedCopyToTheStickIsToldAndNothingIsFlashed) {
  fake.image = test::ReadFile(test::GeneratedPath("update_images/lzma_plain.cap"));
  fake.download_answer = Status::VolumeFull;
  ConnectByDhcp();
  ClickText(u"OK");
  EXPECT_TRUE(Shows(u"USB flash drive is out of resources."));
  EXPECT_TRUE(Shows(u"space is plugged in, and try again."));
  EXPECT_FALSE(Shows(u"Do you really want to update BIOS?"));
  EXPECT_EQ(std::ranges::find(fake.calls, "cable stop"), fake.calls.end());
  EXPECT_TRUE(netupdate::Wizard().connected);
  Screenshot("wizard_copy_failed");
  ClickText(u"OK");
  EXPECT_FALSE(WasReset());
}

TEST(DownloadedCode, RunsOnlyUnderSecureBootOrByTheBuildsLeave) {
  // This test has no machine fixture, so the fake firmware is brought up here before the variables
  // are used.
  fake::Firmware::Get();
  // With no SecureBoot variable at all, the answer is the same as with the value 0.
  EXPECT_FALSE(MayRunDownloadedCode(false));
  EXPECT_TRUE(MayRunDownloadedCode(true));
  ASSERT_EQ(
      SetVariable(u"SecureBoot", efi::kGlobalVariableGuid, kVariableVolatile, AsBytes(uint8_t{0})),
      Status::Success);
  EXPECT_FALSE(MayRunDownloadedCode(false));
  ASSERT_EQ(
      SetVariable(u"SecureBoot", efi::kGlobalVariableGuid, kVariableVolatile, AsBytes(uint8_t{1})),
      Status::Success);
  EXPECT_TRUE(MayRunDownloadedCode(false));
}

// The post manager's progress box, as the download uses it.
struct ProgressLog {
  static inline std::vector<std::pair<ProgressOperation, uint64_t>> calls;

  static Status Record(ProgressOperation operation, const char16_t*, const char16_t*,
                       const char16_t*, uint64_t percent, void**, KeyCombination*) {
    calls.emplace_back(operation, percent);
    return Status::Success;
  }
};

TEST_F(Wizard, TheProgressBoxFollowsTheCountersAndCloses) {
  BootToSetup();
  auto* post = LocateProtocol<PostManagerProtocol>();
  ASSERT_TRUE(post);
  post->ShowProgressBox = ProgressLog::Record;

  // Open and close must alternate: closing a box that is not open is refused, and so is opening a
  // second one.
  EXPECT_EQ(ShowDownloadProgress(false), Status::InvalidParameter);
  ASSERT_EQ(ShowDownloadProgress(true), Status::Success);
  EXPECT_EQ(ShowDownloadProgress(true), Status::InvalidParameter);
  // The total is still zero in this stretch, so the percentage must not be worked out by dividing
  // by it.
  RunFor(Milliseconds(250));
  fake.total = 200;
  fake.received = 50;
  // At least one tick has to fall into these 100 ms, to report 50 of 200 as 25 percent.
  RunFor(Milliseconds(100));
  // A total that falls back to zero must not reset the box: the close below still reports 25.
  fake.total = 0;
  RunFor(Milliseconds(100));
  ASSERT_EQ(ShowDownloadProgress(false), Status::Success);
  const size_t closed_at = ProgressLog::calls.size();
  // Time for a timer that was left running to add a call, which the next check would notice.
  RunFor(Milliseconds(300));

  EXPECT_EQ(ProgressLog::calls.size(), closed_at) << "no tick after the box closed";
  ASSERT_GE(ProgressLog::calls.size(), 4u);
  EXPECT_EQ(ProgressLog::calls.front().first, ProgressOperation::Open);
  EXPECT_EQ(ProgressLog::calls.back(), std::pair(ProgressOperation::Close, uint64_t{25}));
  EXPECT_NE(
      std::ranges::find(ProgressLog::calls, std::pair(ProgressOperation::Update, uint64_t{25})),
      ProgressLog::calls.end());
}

TEST_F(Wizard, TheGraphicalProgressBoxShowsHowFarTheDownloadIs) {
  BootToSetup();
  ASSERT_EQ(ShowDownloadProgress(true), Status::Success);
  fake.total = 400;
  fake.received = 100;
  // Here the box is really drawn: 100 of 400 bytes are 25 percent.
  RunFor(Milliseconds(250));
  EXPECT_TRUE(Shows(u"Downloading file from the internet..."));
  EXPECT_TRUE(Shows(u"Progress: 25%"));
  Screenshot("wizard_download_progress");
  ASSERT_EQ(ShowDownloadProgress(false), Status::Success);
  EXPECT_FALSE(Shows(u"Progress: 25%"));
}

// Every page of the wizard, in each language on both screens.
class WizardTexts : public Wizard, public testing::WithParamInterface<LanguageAndScreen> {
 protected:
  void OpenWizardInTheLanguage() {
    // Language and screen mode are set before the boot, so that the pages are laid out for them
    // from the start.
    SetLanguage(GetParam().language);
    firmware.display.SetModes({GetParam().screen});
    BootToSetup();
    ClickTwice(StringId::ViaInternet);
  }
  // Looks the label up by its id in the current language, so one test serves every translation.
  void ClickTwice(StringId id) {
    ClickText(engine::GetHiiString(id));
    ClickText(engine::GetHiiString(id));
  }
};

TEST_P(WizardTexts, ThePagesOfTheConnectionAndTheNewestBios) {
  OpenWizardInTheLanguage();
  ExpectTextsWhole("connection type");
  ClickTwice(StringId::Pppoe);
  ASSERT_TRUE(Shows(engine::GetHiiString(StringId::PppoeAccountPrompt)));
  ExpectTextsWhole("pppoe");
  ClickText(engine::GetHiiString(StringId::Back));
  ClickTwice(StringId::FixedIp);
  ASSERT_TRUE(Shows(engine::GetHiiString(StringId::EnterAddresses)));
  ExpectTextsWhole("fixed ip");
  ClickText(engine::GetHiiString(StringId::Back));
  // DHCP comes last because it connects and leaves the page of connection types, while Back
  // returns to that page from the other two.
  ClickTwice(StringId::Dhcp);
  ASSERT_TRUE(Shows(engine::GetHiiString(StringId::LatestBiosFile)));
  ExpectTextsWhole("latest bios");
}

TEST_P(WizardTexts, TheMessageOfABiosThatIsUpToDate) {
  fake.index_version = 4008;
  OpenWizardInTheLanguage();
  ClickTwice(StringId::Dhcp);
  ASSERT_TRUE(Shows(engine::GetHiiString(StringId::BiosUpToDate)));
  ExpectTextsWhole("up to date");
}

TEST_P(WizardTexts, TheMessageOfAFailedConnection) {
  // One timeout for each of the two devices; with a single one the second device would connect and
  // the message would not appear.
  fake.cable_answers = {Status::Timeout, Status::Timeout};
  OpenWizardInTheLanguage();
  ClickTwice(StringId::Dhcp);
  ASSERT_TRUE(Shows(engine::GetHiiString(StringId::CheckNetwork)));
  ExpectTextsWhole("connection failed");
}

TEST_P(WizardTexts, TheMessageOfAFailedCopy) {
  fake.download_answer = Status::VolumeFull;
  OpenWizardInTheLanguage();
  ClickTwice(StringId::Dhcp);
  ASSERT_TRUE(Shows(engine::GetHiiString(StringId::LatestBiosFile)));
  ClickText(engine::GetHiiString(StringId::WizardOk));
  ASSERT_TRUE(Shows(engine::GetHiiString(StringId::UsbOutOfResources)));
  ExpectTextsWhole("copy failed");
}

INSTANTIATE_TEST_SUITE_P(All, WizardTexts, testing::ValuesIn(EveryLanguageAndScreen()),
                         LanguageAndScreenName);

}  // namespace
}  // namespace netupdate
