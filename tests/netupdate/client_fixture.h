// The network client on the fake firmware, with one card and peers that each test scripts.
#pragma once

#include <map>

#include "netupdate/client/dns_message.h"
#include "netupdate/client/network_protocols.h"
#include "tests/firmware/firmware.h"
#include "tests/firmware/network.h"
#include "tests/netupdate/message_builders.h"
#include "tests/support/gtest.h"

namespace test_net {

inline constexpr efi::Ipv4Address kServerAddress{{192, 0, 2, 80}};
inline constexpr efi::Ipv4Address kResolver{{192, 0, 2, 53}};
inline constexpr efi::Ipv4Address kStation{{10, 0, 2, 15}};
inline constexpr efi::Ipv4Address kMask{{255, 255, 255, 0}};
inline constexpr efi::Ipv4Address kRouter{{10, 0, 2, 2}};
inline constexpr char kHost[] = "download.update.test";

// Answers every A query for the name with the server's address.
inline ByteVector AnswerFor(Bytes query) {
  return DnsAnswer(query, DnsRecord(1, 1, ElementBytes(kServerAddress.bytes)), 1);
}

inline ByteVector HttpResponse(std::string_view status, Bytes body,
                               std::string_view extra_headers = "") {
  std::string head = std::string{"HTTP/1.1 "} + std::string{status} + "\r\n" +
                     std::string{extra_headers} + "Content-Length: " + std::to_string(body.size()) +
                     "\r\n\r\n";
  ByteVector bytes = Text(head);
  bytes.insert(bytes.end(), body.begin(), body.end());
  return bytes;
}

class NetClientTest : public testing::Test {
 protected:
  void SetUp() override {
    InstallNetworkProtocols();
    net = OpenedNetworkInterfaces();
    DnsServerAddresses() = {.server = kResolver, .station = kStation};
    network.dns = [](Bytes query) { return std::optional{AnswerFor(query)}; };
    network.http = [this](std::string_view request) -> std::optional<fake::HttpReply> {
      const size_t start = request.find(' ') + 1;
      const std::string path{request.substr(start, request.find(' ', start) - start)};
      const auto found = files.find(path);
      if (found == files.end()) return fake::HttpReply{HttpResponse("404 Not Found", {})};
      return found->second;
    };
  }

  // Resolves the host and connects to it, as the wizard does for a cable connection.
  Status Connect() {
    DNS_CONTEXT* dns = nullptr;
    TRY(net.dns->DNSInit(net.dns, &dns, &kMask));
    TRY(net.dns->DNSConnect(net.dns, card, &config, dns));
    TRY(net.dns->GetIPbyName(net.dns, dns, kHost));
    TRY(net.http->HTTPInit(net.http, &http, &kStation, &kMask));
    TRY(net.http->HTTPConnect(net.http, card, &config, http));
    net.http->Context = http;
    net.download->Context = http;
    return Status::Success;
  }

  // A server that keeps the connection open, as one that honours Keep-Alive does.
  void Serve(const std::string& path, ByteVector bytes) { files[path] = {std::move(bytes), false}; }

  fake::Firmware& firmware = fake::Firmware::Get();
  fake::Network network;
  efi::Handle card = network.AddCard();
  NetworkInterfaces net;
  efi::Ip4RouteTable route{.gateway_address = kRouter};
  efi::Ip4IpConfigData config{kStation, kMask, 1, &route};
  HTTP_CONTEXT* http = nullptr;
  std::map<std::string, fake::HttpReply> files;
};

}  // namespace test_net
