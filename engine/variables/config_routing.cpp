#include "engine/variables/config_routing.h"

#include "engine/forms/records.h"
#include "engine/questions/driver_call.h"
#include "engine/strings/hii_protocols.h"
#include "engine/variables/config_string.h"
#include "platform/device_path.h"
#include "platform/format.h"
#include "platform/pool.h"
#include "platform/protocol.h"

namespace engine {
namespace {

// A network driver's varstore that must never be routed back.
constexpr Guid kUndiVarStoreGuid{"A31ABB16-C627-475B-988E-7EE0776740F3"};
constexpr StringView kUndiVarStoreName = u"UndiNVData";

// Config Access and Config Routing take the same request.
template <class Protocol>
Result<String> Extract(Protocol* protocol, const VariableRecord& record, const String& request) {
  const DriverCallScope call{CallContext{record.hii_handle}};
  const char16_t* progress = nullptr;
  char16_t* results = nullptr;
  TRY(protocol->ExtractConfig(protocol, request.c_str(), &progress, &results));
  return TakePoolString(results);
}

}  // namespace

Result<efi::Handle> GetDriverHandle(efi::HiiHandle handle) {
  if (!handle) return Status::InvalidParameter;
  efi::HiiDatabaseProtocol* database = TRY(LocateHiiProtocols()).database;
  efi::Handle driver = nullptr;
  TRY(database->GetPackageListHandle(database, handle, &driver));
  return driver;
}

Result<efi::HiiConfigAccessProtocol*> GetConfigAccess(efi::HiiHandle handle) {
  auto* access = HandleProtocol<efi::HiiConfigAccessProtocol>(TRY(GetDriverHandle(handle)));
  if (!access) return Status::Unsupported;
  return access;
}

Result<DevicePath> GetHandleDevicePath(efi::HiiHandle handle) {
  return DevicePath::OfHandle(TRY(GetDriverHandle(handle)));
}

Result<String> BuildConfigHeader(const VariableRecord& record) {
  const DevicePath path = TRY(GetHandleDevicePath(record.hii_handle));
  return BuildConfigHeader(record.guid, record.name, path.View());
}

Result<ByteVector> ExtractVarStoreConfig(const VariableRecord& record, size_t offset,
                                         size_t width) {
  String request = TRY(BuildConfigHeader(record));
  if (record.Is(VariableKind::NameValue)) {
    request += u'&' + record.name;
    const String reply = TRY(Extract(TRY(GetConfigAccess(record.hii_handle)), record, request));
    return ParseNameValueReply(reply, record.name, width);
  }
  AppendOffsetWidth(request, offset, width);
  const String reply = TRY(Extract(TRY(LocateHiiProtocols()).config_routing, record, request));
  return ParseBufferReply(reply, offset, width);
}

Status RouteVarStoreConfig(const VariableRecord& record, Bytes data) {
  if (record.guid == kUndiVarStoreGuid && record.name == kUndiVarStoreName) return Status::Success;
  String configuration = TRY(BuildConfigHeader(record));
  if (record.Is(VariableKind::NameValue)) {
    configuration += Format(u"&%s=%s&", record.name, EncodeConfigValue(data));
  } else {
    AppendOffsetWidth(configuration, 0, data.size());
    configuration += u"&VALUE=" + BytesToHexString(data);
  }
  return RouteConfig(configuration);
}

Status RouteConfig(const String& configuration) {
  efi::HiiConfigRoutingProtocol* routing = TRY(LocateHiiProtocols()).config_routing;
  const DriverCallScope call;
  const char16_t* progress = nullptr;
  return routing->RouteConfig(routing, configuration.c_str(), &progress);
}

}  // namespace engine
