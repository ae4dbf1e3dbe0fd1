#include <gmock/gmock.h>

#include "netupdate/client/cable.h"
#include "netupdate/client/http_client.h"
#include "platform/protocol.h"
#include "platform/text.h"
#include "tests/firmware/drive.h"
#include "tests/netupdate/client_fixture.h"

namespace test_net {
namespace {

using testing::HasSubstr;

const std::string kIndexPath = "/pub/VELK/mb/idx/Z2/TALON-X100-MAXI.idx";

std::string Index(std::string_view version) {
  return std::string{"<version> "} + std::string{version} +
         "\r\n<release-date>\t15/03/2027\r\n<path>/pub/VELK/mb/X100.ZIP\r\n";
}

ByteVector Image() {
  ByteVector image(20000);
  for (size_t i = 0; i < image.size(); ++i) image[i] = static_cast<uint8_t>(i ^ (i >> 8));
  return image;
}

TEST_F(NetClientTest, InstallingTwiceKeepsOneSetOfInterfaces) {
  InstallNetworkProtocols();
  const NetworkInterfaces& again = OpenedNetworkInterfaces();
  EXPECT_EQ(again.dns, net.dns);
  EXPECT_EQ(again.download, net.download);
  EXPECT_EQ(LocateHandles<NET_DNS_PROTOCOL>().size(), 1u);
  EXPECT_EQ(net.dns->ImageHandle, ImageHandle());
  EXPECT_EQ(net.http->Handle, net.dns->Handle);
  EXPECT_EQ(net.http->Reserved, nullptr);
  EXPECT_EQ(net.cable->Stop(net.cable), Status::Success);
}

TEST_F(NetClientTest, ResolvesAndConnectsThroughTheRoute) {
  ASSERT_EQ(Connect(), Status::Success);
  ASSERT_EQ(network.dns_queries.size(), 1u);
  EXPECT_EQ(network.dns_queries[0].size(), 12u + 22u + 4u);
  ASSERT_EQ(network.tcp_configurations.size(), 1u);
  const efi::Tcp4AccessPoint& point = network.tcp_configurations[0].access_point;
  EXPECT_EQ(point.remote_address, kServerAddress);
  EXPECT_EQ(point.remote_port, 80);
  EXPECT_EQ(point.station_address, kStation);
  // One route for UDP and one for TCP, both through the router.
  ASSERT_EQ(network.routes.size(), 2u);
  EXPECT_EQ(network.routes[1].gateway_address, kRouter);
  EXPECT_EQ(network.UnrecycledReceives(), 0u);
}

TEST_F(NetClientTest, ASilentResolverTimesOutAfterTenSecondsAndTheNextTryWorks) {
  network.dns = [](Bytes) { return std::optional<ByteVector>{}; };
  DNS_CONTEXT* dns = nullptr;
  ASSERT_EQ(net.dns->DNSInit(net.dns, &dns, &kMask), Status::Success);
  ASSERT_EQ(net.dns->DNSConnect(net.dns, card, nullptr, dns), Status::Success);
  const uint64_t start = firmware.clock.Now();
  EXPECT_EQ(net.dns->GetIPbyName(net.dns, dns, kHost), Status::Timeout);
  const uint64_t waited = firmware.clock.Now() - start;
  EXPECT_GE(waited, Seconds(10));
  EXPECT_LT(waited, Seconds(11));
  EXPECT_THAT(firmware.debug_log, HasSubstr("DNS Receive Fail: EFI_TIMEOUT"));

  network.dns = [](Bytes query) { return std::optional{AnswerFor(query)}; };
  EXPECT_EQ(Connect(), Status::Success);
}

TEST_F(NetClientTest, AWrongAnswerFailsTheLookUpWithoutATimeOut) {
  network.dns = [](Bytes query) {
    ByteVector answer = AnswerFor(query);
    answer[1] ^= 0xFF;
    return std::optional{answer};
  };
  DNS_CONTEXT* dns = nullptr;
  ASSERT_EQ(net.dns->DNSInit(net.dns, &dns, &kMask), Status::Success);
  ASSERT_EQ(net.dns->DNSConnect(net.dns, card, nullptr, dns), Status::Success);
  const Status status = net.dns->GetIPbyName(net.dns, dns, kHost);
  EXPECT_TRUE(Failed(status));
  EXPECT_NE(status, Status::Timeout);
  EXPECT_THAT(firmware.debug_log, HasSubstr("Transaction ID wrong!"));
  EXPECT_EQ(network.UnrecycledReceives(), 0u);
}

TEST_F(NetClientTest, TheIndexGivesTheNewestRecord) {
  Serve(kIndexPath, HttpResponse("200 OK", Text(Index("4010") + Index("4012"))));
  ASSERT_EQ(Connect(), Status::Success);
  ASSERT_EQ(net.http->GET_Idx(net.http, http, kHost, kIndexPath.c_str()), Status::Success);
  EXPECT_EQ(http->RecordCount, 2);
  EXPECT_EQ(http->IdexDataptr[0].Version, 4012u);
  EXPECT_EQ(StringView{http->IdexDataptr[0].Name}, u"X100.ZIP");
  EXPECT_EQ(StringView{http->IdexDataptr[0].ROMPath}, u"/pub/VELK/mb");
  ASSERT_EQ(network.http_requests.size(), 1u);
  EXPECT_THAT(network.http_requests[0], HasSubstr("GET " + kIndexPath + " HTTP/1.1\r\n"));
  EXPECT_THAT(network.http_requests[0], HasSubstr("Host: download.update.test\r\n"));
}

TEST_F(NetClientTest, AResponseCutAnywhereIntoFragmentsReadsTheSame) {
  const ByteVector response = HttpResponse("200 OK", Text(Index("4010") + Index("4012")));
  const size_t head = response.size() - Text(Index("4010") + Index("4012")).size();
  for (const size_t segment : {size_t{1}, size_t{7}, head - 1, head, head + 1, size_t{1460}}) {
    SCOPED_TRACE(segment);
    files[kIndexPath] = {response, false, segment};
    ASSERT_EQ(Connect(), Status::Success);
    ASSERT_EQ(net.http->GET_Idx(net.http, http, kHost, kIndexPath.c_str()), Status::Success);
    EXPECT_EQ(http->RecordCount, 2);
    EXPECT_EQ(http->IdexDataptr[0].Version, 4012u);
  }
}

TEST_F(NetClientTest, ARouteWithoutAGatewayIsNotAdded) {
  route.gateway_address = {};
  ASSERT_EQ(Connect(), Status::Success);
  EXPECT_TRUE(network.routes.empty());
}

TEST_F(NetClientTest, DisconnectClosesTheSession) {
  ASSERT_EQ(Connect(), Status::Success);
  const size_t children = network.LiveChildren();
  EXPECT_EQ(net.http->HTTPDisconnect(net.http, http), Status::Success);
  EXPECT_EQ(network.LiveChildren(), children - 1);
}

TEST_F(NetClientTest, AnEmptyIndexIsUpToDate) {
  Serve(kIndexPath, HttpResponse("200 OK", {}));
  ASSERT_EQ(Connect(), Status::Success);
  ASSERT_EQ(net.http->GET_Idx(net.http, http, kHost, kIndexPath.c_str()), Status::Success);
  EXPECT_EQ(http->RecordCount, 0);
  EXPECT_EQ(http->IdexDataptr[0].Version, 315u);
  EXPECT_EQ(http->IdexDataptr[0].Name, nullptr);
}

TEST_F(NetClientTest, FailedRequestsEndInBoundedTimeWithTheirStatus) {
  const ByteVector index = HttpResponse("200 OK", Text(Index("4012")));
  const struct {
    const char* name;
    fake::HttpReply reply;
    Status status;
  } cases[] = {
      {"NotFound", {HttpResponse("404 Not Found", Text("gone"))}, Status::NotFound},
      {"CutHalfWay",
       {ByteVector(index.begin(), index.begin() + index.size() / 2)},
       Status::ConnectionFin},
      {"Stalled",
       {ByteVector(index.begin(), index.begin() + index.size() / 2), false},
       Status::Timeout},
      {"Gzipped",
       {HttpResponse("200 OK", Text("\x1f\x8b"), "Content-Encoding: gzip\r\n")},
       Status::Unsupported},
      {"NoHead", {Text("garbage\r\n\r\n")}, Status::ProtocolError},
      {"NoLength",
       {Text("HTTP/1.1 200 OK\r\n\r\n" + std::string(100000, 'x')), false},
       Status::Unsupported},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    files[kIndexPath] = c.reply;
    ASSERT_EQ(Connect(), Status::Success);
    const uint64_t start = firmware.clock.Now();
    EXPECT_EQ(net.http->GET_Idx(net.http, http, kHost, kIndexPath.c_str()), c.status);
    EXPECT_LE(firmware.clock.Now() - start, kTcpReceiveWait + Seconds(1));
    uint64_t total = 1, received = 1;
    EXPECT_EQ(net.download->GetDownloadProgress(net.download, &total, &received), Status::Success);
    EXPECT_EQ(total + received, 0u);
  }
  // And the next attempt works.
  Serve(kIndexPath, index);
  ASSERT_EQ(Connect(), Status::Success);
  EXPECT_EQ(net.http->GET_Idx(net.http, http, kHost, kIndexPath.c_str()), Status::Success);
  EXPECT_EQ(http->IdexDataptr[0].Version, 4012u);
}

TEST_F(NetClientTest, AFailedSendReturnsItsStatus) {
  ASSERT_EQ(Connect(), Status::Success);
  firmware.faults.Fail("Tcp4.Transmit", Status::DeviceError, 0, 1);
  EXPECT_EQ(net.http->GET_Idx(net.http, http, kHost, kIndexPath.c_str()), Status::DeviceError);
  EXPECT_THAT(firmware.debug_log, HasSubstr("GET Fail"));
}

TEST_F(NetClientTest, APathWithControlCharactersIsNotSent) {
  ASSERT_EQ(Connect(), Status::Success);
  EXPECT_EQ(net.http->GET_Idx(net.http, http, kHost, "/a\r\nX: y"), Status::InvalidParameter);
  EXPECT_EQ(net.download->Download_File(net.download, kHost, "/a b.zip", 1, 0, nullptr, nullptr),
            Status::InvalidParameter);
  EXPECT_TRUE(network.http_requests.empty());
}

TEST_F(NetClientTest, TheRequestAfterAFinishedOneIsSentAgain) {
  Serve(kIndexPath, HttpResponse("200 OK", Text(Index("4012"))));
  ASSERT_EQ(Connect(), Status::Success);
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(net.http->GET_Idx(net.http, http, kHost, kIndexPath.c_str()), Status::Success) << i;
  EXPECT_EQ(network.http_requests.size(), 3u);
}

class DownloadTest : public NetClientTest {
 protected:
  Status Download(const ByteVector& zip) {
    Serve("/pub/VELK/mb/X100.ZIP", HttpResponse("200 OK", zip));
    TRY(Connect());
    image = nullptr;
    size = 0;
    return net.download->Download_File(net.download, kHost, "/pub/VELK/mb/X100.ZIP", 1, 1, &image,
                                       &size);
  }

  fake::Drive stick{fake::Drive::UsbPath()};
  fake::Drive disk{fake::Drive::SataPath()};
  uint8_t* image = nullptr;
  uint64_t size = 0;
};

TEST_F(DownloadTest, InflatesTheImageAndCopiesItToTheStick) {
  stick.AddFile(u"\\X100_41.CAP", ByteVector(50000, 0xEE));  // Longer than the new one.
  ASSERT_EQ(Download(ZipFile("X100_41.CAP", Image())), Status::Success);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(ByteVector(image, image + size), Image());
  const ByteVector* copy = stick.FindFile(u"\\X100_41.CAP");
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(*copy, Image());
  EXPECT_EQ(disk.FindFile(u"\\X100_41.CAP"), nullptr);
  EXPECT_EQ(stick.OpenFiles(), 0u);
}

TEST_F(DownloadTest, AHostileMemberNameIsStoredUnderTheDefaultName) {
  for (const char* name : {"..\\EFI\\BOOT\\BOOTX64.CAP", "startup.nsh", "EFI\\x.cap"}) {
    SCOPED_TRACE(name);
    ASSERT_EQ(Download(ZipFile(name, Image())), Status::Success);
    ASSERT_NE(stick.FindFile(u"\\Download.zip"), nullptr);
    EXPECT_EQ(*stick.FindFile(u"\\Download.zip"), Image());
    EXPECT_EQ(stick.FileNames().size(), 1u);
  }
}

TEST_F(DownloadTest, ABadZipFailsAndWritesNothing) {
  const ByteVector good = ZipFile("X100.CAP", Image());
  const struct {
    const char* name;
    ByteVector zip;
    Status status;
  } cases[] = {
      {"WrongCrc", ZipFile("X100.CAP", Image(), {.crc = 0xDEADBEEF}), Status::CrcError},
      {"Stored", ZipFile("X100.CAP", Image(), {.method = 0}), Status::VolumeCorrupted},
      {"Empty", {}, Status::VolumeCorrupted},
      {"Truncated", ByteVector(good.begin(), good.begin() + 100), Status::VolumeCorrupted},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Download(c.zip), c.status);
    EXPECT_TRUE(stick.FileNames().empty());
  }
  EXPECT_THAT(firmware.debug_log, HasSubstr("Check CRC32 error"));
  ASSERT_EQ(Download(good), Status::Success);
  EXPECT_NE(stick.FindFile(u"\\X100.CAP"), nullptr);
}

// The image comes in whole, but a drive that did not take its copy fails the download, even
// when another drive took it.
TEST_F(DownloadTest, ACopyThatAStickDidNotTakeIsAFailure) {
  stick.capacity = 1000;
  fake::Drive second{fake::Drive::UsbPath(2)};
  EXPECT_EQ(Download(ZipFile("X100.CAP", Image())), Status::VolumeFull);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(ByteVector(image, image + size), Image());
  ASSERT_NE(second.FindFile(u"\\X100.CAP"), nullptr);
  EXPECT_THAT(firmware.debug_log, HasSubstr("CopyFileToUSB write fail = "));
  // Without the copy asked for, the stick is not a reason to fail.
  EXPECT_EQ(net.download->Download_File(net.download, kHost, "/pub/VELK/mb/X100.ZIP", 1, 0, &image,
                                        &size),
            Status::Success);
}

// Without a USB drive there is nothing to copy to, and the image is all the caller wants.
TEST_F(NetClientTest, WithoutAStickTheDownloadSucceeds) {
  fake::Drive disk{fake::Drive::SataPath()};
  Serve("/X100.ZIP", HttpResponse("200 OK", ZipFile("X100.CAP", Image())));
  ASSERT_EQ(Connect(), Status::Success);
  uint8_t* image = nullptr;
  uint64_t size = 0;
  EXPECT_EQ(net.download->Download_File(net.download, kHost, "/X100.ZIP", 1, 1, &image, &size),
            Status::Success);
  EXPECT_EQ(size, Image().size());
  EXPECT_TRUE(disk.FileNames().empty());
}

TEST_F(DownloadTest, ProgressCountsTheBodyWhileItArrives) {
  const ByteVector zip = ZipFile("X100.CAP", Image());
  std::vector<std::pair<uint64_t, uint64_t>> seen;
  firmware.clock.on_wait = [&] {
    uint64_t total = 0, received = 0;
    EXPECT_EQ(net.download->GetDownloadProgress(net.download, &total, &received), Status::Success);
    if (total) seen.emplace_back(total, received);
  };
  ASSERT_EQ(Download(zip), Status::Success);
  firmware.clock.on_wait = nullptr;
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen.front().first, zip.size());
  EXPECT_TRUE(std::ranges::is_sorted(seen, {}, [](const auto& p) { return p.second; }));
  EXPECT_LT(seen.front().second, zip.size());
}

TEST_F(NetClientTest, ACableLeaseBecomesTheConfiguration) {
  network.dhcp = fake::DhcpLease{};
  efi::Ip4IpConfigData leased{};
  ASSERT_EQ(net.cable->Start(net.cable, card, &leased), Status::Success);
  EXPECT_EQ(leased.station_address, kStation);
  EXPECT_EQ(leased.subnet_mask, kMask);
  ASSERT_EQ(leased.route_table_size, 1u);
  EXPECT_EQ(leased.route_table[0].gateway_address, kRouter);
  EXPECT_TRUE(leased.route_table[0].subnet_address.IsZero());
  EXPECT_EQ(network.LiveChildren(), 0u);
  FreePoolData(leased.route_table);  // The caller's.
}

TEST_F(NetClientTest, WithoutADhcpAnswerTheCableTimesOutAndCleansUp) {
  efi::Ip4IpConfigData leased{};
  const uint64_t start = firmware.clock.Now();
  EXPECT_EQ(net.cable->Start(net.cable, card, &leased), Status::Timeout);
  const uint64_t waited = firmware.clock.Now() - start;
  EXPECT_GE(waited, Seconds(10));
  EXPECT_LE(waited, Seconds(12));
  EXPECT_THAT(firmware.debug_log, HasSubstr("Cable_Init timeout fail -EFI_TIMEOUT!"));
  EXPECT_EQ(network.LiveChildren(), 0u);

  network.dhcp = fake::DhcpLease{};
  EXPECT_EQ(net.cable->Start(net.cable, card, &leased), Status::Success);
  FreePoolData(leased.route_table);
}

// A flat CMOS battery: the real-time clock answers with an error.
TEST_F(NetClientTest, WithAFailingClockTheCableStillTimesOut) {
  firmware.faults.Fail("GetTime", Status::DeviceError);
  const uint64_t start = firmware.clock.Now();
  // Lets a wait that has no end of its own finish, late, so that the test can say how late.
  firmware.clock.on_wait = [&] {
    if (firmware.clock.Now() - start > Seconds(60)) firmware.faults.Mend("GetTime");
  };
  efi::Ip4IpConfigData leased{};
  EXPECT_EQ(net.cable->Start(net.cable, card, &leased), Status::Timeout);
  firmware.clock.on_wait = nullptr;
  EXPECT_LE(firmware.clock.Now() - start, Seconds(12));
  EXPECT_EQ(network.LiveChildren(), 0u);
}

TEST_F(NetClientTest, EachCableConfigurationKeepsItsOwnRoute) {
  const efi::Handle second = network.AddCard();
  network.dhcp = fake::DhcpLease{};
  efi::Ip4IpConfigData first{};
  ASSERT_EQ(net.cable->Start(net.cable, card, &first), Status::Success);
  network.dhcp = fake::DhcpLease{.router = {{10, 0, 3, 1}}};
  efi::Ip4IpConfigData other{};
  ASSERT_EQ(net.cable->Start(net.cable, second, &other), Status::Success);
  ASSERT_EQ(first.route_table_size, 1u);
  EXPECT_EQ(first.route_table[0].gateway_address, kRouter);
  EXPECT_EQ(other.route_table[0].gateway_address, (efi::Ipv4Address{{10, 0, 3, 1}}));
  FreePoolData(first.route_table);
  FreePoolData(other.route_table);
}

TEST_F(NetClientTest, ABoundCardNeedsNoNewExchange) {
  network.dhcp = fake::DhcpLease{};
  network.dhcp_bound = true;
  const efi::Handle bound = network.AddCard();
  efi::Ip4IpConfigData leased{};
  ASSERT_EQ(net.cable->Start(net.cable, bound, &leased), Status::Success);
  EXPECT_EQ(leased.station_address, kStation);
  EXPECT_EQ(firmware.faults.Calls("Dhcp4.Start"), 0u);
  FreePoolData(leased.route_table);
}

// Whatever a failed step had opened, created or configured is gone again: the children left are
// those of the steps before it.
TEST_F(NetClientTest, AFailedConnectLeavesNoChildBehind) {
  enum class Stage { Dns, Http, Pppoe, Cable };
  const struct {
    const char* name;
    Stage stage;
    const char* service;
    size_t skip = 0;
  } cases[] = {
      {"UdpChild", Stage::Dns, "Udp4.CreateChild"},
      {"UdpOpen", Stage::Dns, "OpenProtocol"},
      {"UdpEvent", Stage::Dns, "CreateEvent", 1},
      {"UdpConfigure", Stage::Dns, "Udp4.Configure"},
      {"UdpRoute", Stage::Dns, "Udp4.Routes"},
      {"TcpChild", Stage::Http, "Tcp4.CreateChild"},
      {"TcpOpen", Stage::Http, "OpenProtocol"},
      {"TcpFirstEvent", Stage::Http, "CreateEvent"},
      {"TcpLastEvent", Stage::Http, "CreateEvent", 3},
      {"TcpConfigure", Stage::Http, "Tcp4.Configure"},
      {"TcpRoute", Stage::Http, "Tcp4.Routes"},
      {"TcpConnect", Stage::Http, "Tcp4.Connect"},
      {"MnpChild", Stage::Pppoe, "Mnp.CreateChild"},
      {"MnpOpen", Stage::Pppoe, "OpenProtocol"},
      {"Ip4Open", Stage::Pppoe, "OpenProtocol", 1},
      {"MnpConfigure", Stage::Pppoe, "Mnp.Configure"},
      {"PppoeTimer", Stage::Pppoe, "CreateEvent"},
      {"DhcpChild", Stage::Cable, "Dhcp4.CreateChild"},
      {"DhcpOpen", Stage::Cable, "OpenProtocol"},
      {"DhcpConfigure", Stage::Cable, "Dhcp4.Configure"},
      {"DhcpEvent", Stage::Cable, "CreateEvent"},
      {"DhcpStart", Stage::Cable, "Dhcp4.Start"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DNS_CONTEXT* dns = nullptr;
    ASSERT_EQ(net.dns->DNSInit(net.dns, &dns, &kMask), Status::Success);
    size_t before = 0;
    Status status = Status::Success;
    const auto failing = [&] {
      before = network.LiveChildren();
      firmware.faults.Fail(c.service, Status::DeviceError, c.skip, 1);
    };
    switch (c.stage) {
      case Stage::Dns:
        failing();
        status = net.dns->DNSConnect(net.dns, card, &config, dns);
        break;
      case Stage::Http:
        ASSERT_EQ(net.dns->DNSConnect(net.dns, card, &config, dns), Status::Success);
        ASSERT_EQ(net.dns->GetIPbyName(net.dns, dns, kHost), Status::Success);
        ASSERT_EQ(net.http->HTTPInit(net.http, &http, &kStation, &kMask), Status::Success);
        failing();
        status = net.http->HTTPConnect(net.http, card, &config, http);
        break;
      case Stage::Pppoe: {
        PPPOE_CONFIG pppoe{};
        PPPOE_SERVICE* service = nullptr;
        failing();
        status = net.pppoe->PPPOEInit(net.pppoe, card, &service, &pppoe);
        break;
      }
      case Stage::Cable: {
        network.dhcp = fake::DhcpLease{};
        efi::Ip4IpConfigData leased{};
        failing();
        status = net.cable->Start(net.cable, card, &leased);
        break;
      }
    }
    firmware.faults.Mend(c.service);
    EXPECT_TRUE(Failed(status)) << Format("%r", status);
    EXPECT_EQ(network.LiveChildren(), before);
    // A new DNSInit ends the session of the one before.
    ASSERT_EQ(net.dns->DNSInit(net.dns, &dns, &kMask), Status::Success);
  }
  EXPECT_EQ(Connect(), Status::Success);
}

// The wizard makes a new context for every try; one kept from before must not reach freed memory.
TEST_F(NetClientTest, AnOlderDnsContextIsRefused) {
  DNS_CONTEXT* older = nullptr;
  DNS_CONTEXT* newer = nullptr;
  ASSERT_EQ(net.dns->DNSInit(net.dns, &older, &kMask), Status::Success);
  ASSERT_EQ(net.dns->DNSInit(net.dns, &newer, &kMask), Status::Success);
  EXPECT_EQ(net.dns->DNSConnect(net.dns, card, &config, older), Status::InvalidParameter);
  EXPECT_EQ(net.dns->GetIPbyName(net.dns, older, kHost), Status::InvalidParameter);
  EXPECT_EQ(network.LiveChildren(), 0u);
  ASSERT_EQ(net.dns->DNSConnect(net.dns, card, &config, newer), Status::Success);
  EXPECT_EQ(net.dns->GetIPbyName(net.dns, newer, kHost), Status::Success);
}

// The same for every slot that takes an HTTP context: one that a later HTTPInit ended is refused
// unread, by the HTTP and the download interfaces alike.
TEST_F(NetClientTest, AnOlderHttpContextIsRefusedByEverySlot) {
  ASSERT_EQ(Connect(), Status::Success);
  HTTP_CONTEXT* older = http;
  ASSERT_EQ(net.http->HTTPInit(net.http, &http, &kStation, &kMask), Status::Success);
  EXPECT_EQ(net.http->HTTPConnect(net.http, card, &config, older), Status::InvalidParameter);
  EXPECT_EQ(net.http->GET_Idx(net.http, older, kHost, "/x.idx"), Status::InvalidParameter);
  EXPECT_EQ(net.http->HTTPDisconnect(net.http, older), Status::InvalidParameter);
  net.download->Context = older;
  EXPECT_EQ(net.download->Download_File(net.download, kHost, "/x.zip", 1, 0, nullptr, nullptr),
            Status::InvalidParameter);
  EXPECT_TRUE(network.http_requests.empty());
}

TEST_F(NetClientTest, WithoutALinkTheConnectionFailsAndTheNextWorks) {
  network.tcp_connect_refused = true;
  EXPECT_EQ(Connect(), Status::ConnectionRefused);
  EXPECT_THAT(firmware.debug_log, HasSubstr("Connect to Flag Fail=EFI_CONNECTION_REFUSED"));
  network.tcp_connect_refused = false;
  EXPECT_EQ(Connect(), Status::Success);
}

TEST(NetClientWithoutCards, FindsNoDevice) {
  fake::Firmware& firmware = fake::Firmware::Get();
  InstallNetworkProtocols();
  const NetworkInterfaces& net = OpenedNetworkInterfaces();
  size_t count = 0;
  efi::Handle* handles = nullptr;
  EXPECT_EQ(net.cable->DeviceHandle(net.cable, &count, &handles), Status::NotFound);
  EXPECT_EQ(net.pppoe->DeviceHandle(net.pppoe, &count, &handles), Status::NotFound);
  EXPECT_THAT(firmware.debug_log, HasSubstr("Locate Handle Buffer = EFI_NOT_FOUND"));
  DNS_CONTEXT* dns = nullptr;
  const efi::Ipv4Address mask{};
  ASSERT_EQ(net.dns->DNSInit(net.dns, &dns, &mask), Status::Success);
  EXPECT_EQ(net.dns->DNSConnect(net.dns, nullptr, nullptr, dns), Status::Aborted);
}

TEST_F(NetClientTest, DeviceHandlesListEveryCard) {
  network.AddCard();
  size_t count = 0;
  efi::Handle* handles = nullptr;
  ASSERT_EQ(net.http->DeviceHandle(net.http, &count, &handles), Status::Success);
  EXPECT_EQ(count, 2u);
  EXPECT_EQ(handles[0], card);
  FreePoolData(handles);
}

TEST(StrToIPv4, WritesOnlyAValidDottedQuad) {
  const efi::Ipv4Address unset{{9, 9, 9, 9}};
  const struct {
    const char16_t* text;
    std::optional<efi::Ipv4Address> address;
  } cases[] = {
      {u"192.0.2.1", efi::Ipv4Address{{192, 0, 2, 1}}},
      {u" \t255.255.255.255", efi::Ipv4Address{{255, 255, 255, 255}}},
      {u"10.0.0.1 ", efi::Ipv4Address{{10, 0, 0, 1}}},
      {u"256.1.1.1", std::nullopt},
      {u"1.2.3", std::nullopt},
      {u"1..2.3", std::nullopt},
      {u"1.2.3.4x", std::nullopt},
      {u"", std::nullopt},
  };
  for (const auto& c : cases) {
    efi::Ipv4Address address = unset;
    EXPECT_EQ(StrToIPv4(c.text, &address), Status::Success);
    EXPECT_EQ(address, c.address.value_or(unset)) << Narrow(c.text);
  }
}

}  // namespace
}  // namespace test_net
