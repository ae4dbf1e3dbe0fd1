// The HTTP client: GET requests over one TCP session, the update index and the image download.
#pragma once

#include <deque>

#include "netupdate/client/tcp_session.h"
#include "platform/pool.h"
#include "platform/protocols/net_update.h"

// Owns what an HTTP_CONTEXT points to.
struct HttpConnection {
  HTTP_CONTEXT context{};
  TCP4_PACK command;
  TCP4_PACK second;
  efi::Tcp4ConfigData tcp_config{};
  std::array<IDX_RECORD, kIdxRecordCount> records{};
  std::deque<String> record_texts;
  PoolBuffer rom;
  PoolBuffer zip;
};

Status HTTP_DeviceHandle(NET_HTTP_PROTOCOL* This, size_t* count, efi::Handle** buffer);
Status StrToIPv4(const char16_t* text, efi::Ipv4Address* address);
Status HTTPInit(NET_HTTP_PROTOCOL* This, HTTP_CONTEXT** context,
                const efi::Ipv4Address* station_address, const efi::Ipv4Address* subnet_mask);
Status HTTPConnect(NET_HTTP_PROTOCOL* This, efi::Handle device, efi::Ip4IpConfigData* routes,
                   HTTP_CONTEXT* context);
Status GET_Idx(NET_HTTP_PROTOCOL* This, HTTP_CONTEXT* context, const char* host_name,
               const char* path);
Status HTTPDisconnect(NET_HTTP_PROTOCOL* This, HTTP_CONTEXT* context);

Status Download_File(NET_DOWNLOAD_PROTOCOL* This, const char* host_name, const char* path,
                     uint8_t unzip, uint8_t copy_to_usb, uint8_t** image, uint64_t* image_size);
Status GetDownloadProgress(NET_DOWNLOAD_PROTOCOL* This, uint64_t* total, uint64_t* received);

// The connection that owns the context, or null for a context we did not make.
HttpConnection* ConnectionOf(HTTP_CONTEXT* context);

Status HTTP_GET(HTTP_CONTEXT& context, std::string_view host_name, std::string_view path);
// The body of the response to the last request, whose status must be 200.
Status HTTP_RecieveFile(HTTP_CONTEXT& context, TCP4_PACK& pack, PoolBuffer& body);
Status UnzipRom(HttpConnection& connection);
// The first drive's failure (WriteProtected: not created, VolumeFull: not whole); success when
// every USB drive took the copy, or there is none.
Status CopyFileToUSB(HttpConnection& connection, bool unzipped);
