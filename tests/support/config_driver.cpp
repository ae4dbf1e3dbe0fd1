/*
 * Answers Config Access calls from plain fields that a test fills and inspects. The constructor's
 * lambdas cast the protocol pointer back to the driver and pass on to Extract, Route or
 * on_callback. Both directions look only at the first element after the routing header: OFFSET
 * goes to the block in `buffer` by way of the HII routing protocol, and any other name goes to
 * name_values.
 */
#include "tests/support/config_driver.h"

#include <cstring>
#include <utility>

#include "platform/pool.h"
#include "platform/protocol.h"
#include "platform/text.h"
#include "tests/firmware/firmware.h"
#include "tests/firmware/service.h"

namespace test {
namespace {

// The field behind GUID, NAME and PATH.
StringView FirstElement(StringView configuration) { return Split(configuration, u'&').at(3); }

}  // namespace

ConfigDriver::ConfigDriver(Bytes forms_package, const std::vector<String>& strings, uint8_t slot) {
  using Access = efi::HiiConfigAccessProtocol;
  ExtractConfig = [](Access* self, const char16_t* request, const char16_t**, char16_t** results) {
    return static_cast<ConfigDriver*>(self)->Extract(request, results);
  };
  RouteConfig = [](Access* self, const char16_t* configuration, const char16_t**) {
    return static_cast<ConfigDriver*>(self)->Route(configuration);
  };
  Callback = [](Access* self, efi::BrowserAction action, uint16_t question, uint8_t type,
                void* value, efi::BrowserActionRequest* request) {
    auto& driver = *static_cast<ConfigDriver*>(self);
    Call call{action, question, ifr::ValueType{type}, 0};
    // Copies eight bytes whatever the type, so `value` must have that many to read. The call is
    // recorded before the handler runs and keeps the value as it came in, even if the handler
    // writes a new one.
    std::memcpy(&call.value, value, sizeof call.value);
    driver.calls.push_back(call);
    return driver.on_callback ? driver.on_callback(call, value, *request) : Status::Unsupported;
  };

  fake::Firmware& firmware = fake::Firmware::Get();
  device = firmware.handles.AddDevice(DevicePath{}.Append(efi::PciNode{0, slot}));
  // Config Access is on the handle before the forms are added, so whoever reacts to the new
  // package can already find it.
  fake::Must(InstallProtocol(device, static_cast<Access*>(this)), "install");
  hii_handle = firmware.hii.Add(device, forms_package, strings);
}

Status ConfigDriver::UpdateForms(Bytes forms_package) {
  return fake::Firmware::Get().hii.Update(hii_handle, forms_package);
}

Status ConfigDriver::RemoveForms() {
  // The handle is cleared whether or not the removal succeeds.
  return fake::Firmware::Get().hii.Remove(std::exchange(hii_handle, nullptr));
}

Status ConfigDriver::Extract(const char16_t* request, char16_t** results) {
  const String element{FirstElement(request)};
  if (!forced_reply && element.starts_with(u"OFFSET=")) {
    auto* routing = LocateProtocol<efi::HiiConfigRoutingProtocol>();
    const char16_t* progress = nullptr;
    return routing->BlockToConfig(routing, request, buffer.data(), buffer.size(), results,
                                  &progress);
  }
  // Looked up with contains first, because operator[] below would add an empty entry for an
  // unknown name.
  if (!forced_reply && !name_values.contains(element)) return Status::NotFound;
  // The reply repeats the request: with "01" stored for Mode, "...&Mode" becomes "...&Mode=01".
  const String reply = forced_reply ? *forced_reply : request + (u"=" + name_values[element]);
  *results = CopyToPool(StringView{reply}).release();
  return Status::Success;
}

Status ConfigDriver::Route(const char16_t* configuration) {
  // Recorded before on_route can refuse it, so `routed` also holds refused configurations.
  routed.emplace_back(configuration);
  if (on_route) TRY(on_route(configuration));
  const std::vector<StringView> pair = Split(FirstElement(configuration), u'=');
  if (pair.at(0) != u"OFFSET") {
    name_values[String{pair.at(0)}] = pair.at(1);
    return Status::Success;
  }
  auto* routing = LocateProtocol<efi::HiiConfigRoutingProtocol>();
  // Passes in the room in the block; `buffer` is not resized, so a test has to size it beforehand.
  size_t size = buffer.size();
  const char16_t* progress = nullptr;
  return routing->ConfigToBlock(routing, configuration, buffer.data(), &size, &progress);
}

}  // namespace test
