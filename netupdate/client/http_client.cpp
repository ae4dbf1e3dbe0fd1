#include "netupdate/client/http_client.h"

#include <algorithm>
#include <memory>

#include "netupdate/client/client_state.h"
#include "netupdate/client/dns_resolver.h"
#include "netupdate/client/http_message.h"
#include "netupdate/client/update_index.h"
#include "platform/debug.h"
#include "platform/firmware.h"
#include "platform/text.h"

namespace {

// Longer heads are not ours to read.
constexpr size_t kResponseHeadLimit = kTcpFragmentSize;

// The connection of the last HTTPInit, which the wizard keeps using until the next attempt.
CurrentRecord<HttpConnection>& Connections() {
  static CurrentRecord<HttpConnection> connections;
  return connections;
}

void InitPack(TCP4_PACK& pack, const efi::Ipv4Address& station, const efi::Ipv4Address& mask) {
  pack.StationAddress = station;
  pack.SubnetMask = mask;
}

Status PostReceive(TCP4_PACK& pack) {
  pack.RxData.data_length = kTcpFragmentSize;
  pack.RxData.fragment_count = 1;
  pack.RxData.fragment_table[0] = {kTcpFragmentSize, pack.receive_buffer.data()};
  pack.ReceiveToken.completion_token.status = Status::NotReady;
  pack.received.Lower();
  return pack.Tcp4->Receive(pack.Tcp4.get(), &pack.ReceiveToken);
}

// Gathers the response: the head first, then a body of the announced length.
class ResponseReader {
 public:
  explicit ResponseReader(PoolBuffer& body) : body_(body) {}

  // Success once the whole body is in; Status::NotReady while more is due.
  Status Take(Bytes fragment) {
    if (!head_) return TakeHead(fragment);
    return TakeBody(fragment);
  }

 private:
  Status TakeHead(Bytes fragment) {
    head_text_.append(reinterpret_cast<const char*>(fragment.data()), fragment.size());
    if (!ResponseHeadLength(head_text_)) {
      if (head_text_.size() > kResponseHeadLimit) {
        DebugError("HTTP response head too long\n");
        return Status::ProtocolError;
      }
      return Status::NotReady;
    }
    auto head = ParseResponseHead(head_text_);
    if (!head) {
      DebugError("%a", head.error());
      return Status::ProtocolError;
    }
    if (head->status_code != kHttpOk) {
      DebugError("HTTP response code = %d\n", head->status_code);
      return Status::NotFound;
    }
    if (head->encoded) {
      DebugError("HTTP response is encoded\n");
      return Status::Unsupported;
    }
    // Without a length a cut body cannot be told from a whole one, and the server could send
    // for ever.
    if (!head->content_length) {
      DebugError("HTTP response has no Content-Length\n");
      return Status::Unsupported;
    }
    DebugPrint("MediaDataSize = %d\n", *head->content_length);
    head_ = *head;
    auto buffer = PoolBuffer::Allocate(*head_->content_length);
    if (!buffer && *head_->content_length) return Status::OutOfResources;
    if (buffer) body_ = *std::move(buffer);
    Client().download_total = *head_->content_length;
    const std::string rest = head_text_.substr(head_->length);
    head_text_.clear();
    return TakeBody({reinterpret_cast<const uint8_t*>(rest.data()), rest.size()});
  }

  Status TakeBody(Bytes fragment) {
    const uint64_t wanted = *head_->content_length;
    const size_t count =
        static_cast<size_t>(std::min<uint64_t>(fragment.size(), wanted - received_));
    std::copy_n(fragment.begin(), count, body_.data() + received_);
    received_ += count;
    Client().download_received = received_;
    return received_ == wanted ? Status::Success : Status::NotReady;
  }

  PoolBuffer& body_;
  std::string head_text_;
  std::optional<HttpResponseHead> head_;
  uint64_t received_ = 0;
};

Status ReceiveInto(TCP4_PACK& pack, PoolBuffer& body) {
  ResponseReader reader{body};
  for (;;) {
    Status status = PostReceive(pack);
    if (Failed(status)) {
      DebugError("HTTP Receive Fail: %r\n", status);
      return status;
    }
    status = TcpWait(pack, pack.received, kTcpReceiveWait);
    if (Failed(status)) {
      // NotFound when the receive completed meanwhile; the wait's failure is what counts.
      (void)pack.Tcp4->Cancel(pack.Tcp4.get(), &pack.ReceiveToken.completion_token);
      DebugError("HTTP receive waited too long: %r\n", status);
      return status;
    }
    status = pack.ReceiveToken.completion_token.status;
    if (status == Status::ConnectionFin) {
      DebugError("HTTP connection closed before the body was whole\n");
      return status;
    }
    if (Failed(status)) {
      DebugError("Fail6\n");
      return status;
    }
    const size_t length =
        std::min<size_t>(pack.RxData.fragment_table[0].fragment_length, kTcpFragmentSize);
    status = reader.Take({pack.receive_buffer.data(), length});
    if (status != Status::NotReady) return status;
  }
}

void FillRecords(HttpConnection& connection, Bytes text) {
  const UpdateIndex index = AnalyzeIdx({reinterpret_cast<const char*>(text.data()), text.size()});
  if (!index.stop_reason.empty()) DebugPrint("%a", index.stop_reason);
  connection.records = {};
  connection.record_texts.clear();
  const auto keep = [&](const std::string& text) {
    return connection.record_texts.emplace_back(Widen(text)).data();
  };
  for (size_t i = 0; i < index.entries.size(); ++i) {
    const IndexEntry& entry = index.entries[i];
    connection.records[i] = {.Name = keep(entry.name),
                             .Version = entry.version,
                             .Year = entry.year,
                             .Month = entry.month,
                             .Day = entry.day,
                             .ROMPath = keep(entry.folder)};
    DebugPrint("Version=%04d\n", entry.version);
  }
  const IndexEntry newest = NewestEntry(index);
  IDX_RECORD& summary = connection.records[0];
  summary.Version = newest.version;
  summary.Name = newest.name.empty() ? nullptr : keep(newest.name);
  summary.ROMPath = newest.name.empty() ? nullptr : keep(newest.folder);
  connection.context.RecordCount = static_cast<uint8_t>(index.entries.size());
  connection.context.IdexDataptr = connection.records.data();
  DebugPrint("Now version is :%04d\n", summary.Version);
}

// The steps of HTTPConnect, each of which ends it on failure.
Status OpenTcpSession(HttpConnection& connection, efi::Handle device,
                      efi::Ip4IpConfigData* routes) {
  HTTP_CONTEXT& context = connection.context;
  context.RouteTable = routes;
  Client().device = device;
  TCP4_PACK& pack = connection.command;
  TRY(Traced(OpenTcp4Protocol(context.ImageHandle, pack), "Open Tcp4 Protocol Fail\n"));
  TRY(Traced(Tcp4InitializeInstanceData(pack), "Initialize Instance Data Fail\n"));
  TRY(Traced(ConfigureTcp4Instance(context, pack), "Configure Instance Fail\n"));
  if (context.RouteTable)
    TRY(Traced(HTTP_AddRouteTable(pack, *context.RouteTable), "HTTP add route table fail\n"));
  pack.connected.Lower();
  pack.ConnectToken.completion_token.status = Status::NotReady;
  Status status = pack.Tcp4->Connect(pack.Tcp4.get(), &pack.ConnectToken);
  if (Failed(status)) {
    DebugError("Connect to Server Fail\n");
    return status;
  }
  status = TcpWait(pack, pack.connected, kTcpConnectWait);
  if (Succeeded(status)) status = pack.ConnectToken.completion_token.status;
  if (Failed(status)) DebugError("Connect to Flag Fail=%r\n", status);
  return status;
}

}  // namespace

HttpConnection* ConnectionOf(HTTP_CONTEXT* context) {
  return Connections().Find(context, &HttpConnection::context);
}

Status HTTP_DeviceHandle(NET_HTTP_PROTOCOL*, size_t* count, efi::Handle** buffer) {
  return LocateServiceHandles(efi::kTcp4ServiceBindingGuid, count, buffer,
                              "Locate Handle Buffer = %r\n");
}

Status StrToIPv4(const char16_t* text, efi::Ipv4Address* address) {
  if (!text || !address) return Status::Success;
  std::string narrow = Narrow(text);
  std::string_view rest = narrow;
  while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t' || rest.front() == '\n' ||
                           rest.front() == '\r'))
    rest.remove_prefix(1);
  efi::Ipv4Address parsed;
  for (size_t part = 0; part < parsed.bytes.size(); ++part) {
    const size_t digits =
        std::ranges::find_if_not(rest, [](char c) { return IsDigit(c); }) - rest.begin();
    const auto value = ParseUnsigned(Widen(rest.substr(0, digits)));
    if (!value || *value > UINT8_MAX) return Status::Success;
    parsed.bytes[part] = static_cast<uint8_t>(*value);
    rest.remove_prefix(digits);
    if (part + 1 < parsed.bytes.size()) {
      if (rest.size() < 2 || rest[0] != '.' || !IsDigit(rest[1])) return Status::Success;
      rest.remove_prefix(1);
    } else if (!rest.empty() && rest.front() != ' ' && rest.front() != '\t') {
      return Status::Success;
    }
  }
  *address = parsed;
  return Status::Success;
}

Status HTTPInit(NET_HTTP_PROTOCOL* This, HTTP_CONTEXT** context,
                const efi::Ipv4Address* station_address, const efi::Ipv4Address* subnet_mask) {
  DebugPrint("HTTP Init Start\n");
  if (!This || !context || !station_address || !subnet_mask) return Status::InvalidParameter;
  HttpConnection& current = Connections().Replace(std::make_unique<HttpConnection>());
  InitPack(current.command, *station_address, *subnet_mask);
  InitPack(current.second, *station_address, *subnet_mask);
  HTTP_CONTEXT& made = current.context;
  made.Cmd = &current.command;
  made.Second = &current.second;
  made.ImageHandle = This->ImageHandle;
  made.Handle = This->Handle;
  made.TcpConfig = &current.tcp_config;
  *context = &made;
  return Status::Success;
}

Status HTTPConnect(NET_HTTP_PROTOCOL*, efi::Handle device, efi::Ip4IpConfigData* routes,
                   HTTP_CONTEXT* context) {
  if (!device) return Status::Aborted;
  HttpConnection* connection = ConnectionOf(context);
  if (!connection) return Status::InvalidParameter;
  DebugPrint("HTTP Connect\n");
  const Status status = OpenTcpSession(*connection, device, routes);
  if (Failed(status)) CloseTcp4Protocol(connection->command);
  return status;
}

Status HTTP_GET(HTTP_CONTEXT& context, std::string_view host_name, std::string_view path) {
  auto request = BuildGetRequest(host_name, path);
  if (!request) {
    DebugError("%a", request.error());
    return Status::InvalidParameter;
  }
  const Status status = HttpTransmit(*std::move(request), *context.Cmd);
  if (Failed(status)) DebugError("GET Fail\n");
  return status;
}

Status HTTP_RecieveFile(HTTP_CONTEXT&, TCP4_PACK& pack, PoolBuffer& body) {
  DebugPrint("HTTP ReceiveFile1\n");
  body = {};
  const Status status = ReceiveInto(pack, body);
  if (Failed(status)) body = {};
  DebugPrint("ReceiveFile fin, Status = %r\n", status);
  Client().download_total = 0;
  Client().download_received = 0;
  return status;
}

Status GET_Idx(NET_HTTP_PROTOCOL*, HTTP_CONTEXT* context, const char* host_name, const char* path) {
  HttpConnection* connection = ConnectionOf(context);
  if (!connection || !host_name || !path || !connection->command.Tcp4)
    return Status::InvalidParameter;
  Status status = HTTP_GET(*context, host_name, path);
  DebugPrint("GET_Idx Status = %r\n", status);
  if (Failed(status)) {
    DebugError("HTTP_GET cmd fail\n");
    return status;
  }
  PoolBuffer text;
  status = HTTP_RecieveFile(*context, connection->command, text);
  DebugPrint("HTTP_RecieveFile end, Status = %r\n", status);
  DebugPrint("contentBufferSize = %d\n", text.size());
  if (Failed(status)) return status;
  FillRecords(*connection, text.View());
  const IDX_RECORD& summary = connection->records[0];
  DebugPrint("Version = %d, ROMPath = %s, Name = %s\n", summary.Version, summary.ROMPath,
             summary.Name);
  return status;
}

Status HTTPDisconnect(NET_HTTP_PROTOCOL*, HTTP_CONTEXT* context) {
  HttpConnection* connection = ConnectionOf(context);
  if (!connection || !connection->command.Tcp4) return Status::InvalidParameter;
  TCP4_PACK& pack = connection->command;
  pack.CloseToken.abort_on_close = false;
  pack.CloseToken.completion_token.status = Status::NotReady;
  pack.closed.Lower();
  Status status = pack.Tcp4->Close(pack.Tcp4.get(), &pack.CloseToken);
  if (Succeeded(status)) status = TcpWait(pack, pack.closed, kTcpCloseWait);
  if (Succeeded(status)) status = pack.CloseToken.completion_token.status;
  if (Failed(status)) {
    DebugError("HTTP close fail = %r\n", status);
    return status;
  }
  CloseTcp4Protocol(pack);
  return Status::Success;
}

Status GetDownloadProgress(NET_DOWNLOAD_PROTOCOL*, uint64_t* total, uint64_t* received) {
  if (total) *total = Client().download_total;
  if (received) *received = Client().download_received;
  return Status::Success;
}
