#include "engine/support/browser_data.h"

#include <algorithm>

#include "platform/efi/hii.h"
#include "platform/pool.h"
#include "platform/protocol.h"

namespace engine {
namespace {

// Configuration routing wants a header, and the browser neither gives nor takes one.
constexpr StringView kPlaceholderHeader =
    u"GUID=00000000000000000000000000000000&NAME=0000&PATH=00&";

Result<String> RetrieveResults(efi::FormBrowser2Protocol& browser, const Guid& guid,
                               const char16_t* name) {
  size_t size = 0;
  const Status query = browser.BrowserCallback(&browser, &size, nullptr, true, &guid, name);
  if (query != Status::BufferTooSmall) return Failed(query) ? query : Status::NotFound;
  String results(size / sizeof(char16_t), u'\0');
  TRY(browser.BrowserCallback(&browser, &size, results.data(), true, &guid, name));
  return String{results.c_str()};
}

}  // namespace

String StripConfigValueFields(StringView configuration) {
  constexpr StringView kValueField = u"&VALUE=";
  String request;
  for (size_t at; (at = configuration.find(kValueField)) != StringView::npos;) {
    request += configuration.substr(0, at);
    configuration.remove_prefix(std::min(configuration.find(u'&', at + 1), configuration.size()));
  }
  return request += configuration;
}

Status SetBrowserData(Bytes data, const Guid& guid, const char16_t* name) {
  auto* browser = LocateProtocol<efi::FormBrowser2Protocol>();
  auto* routing = LocateProtocol<efi::HiiConfigRoutingProtocol>();
  if (!browser || !routing) return Status::NotFound;

  String request{kPlaceholderHeader};
  request += StripConfigValueFields(TRY(RetrieveResults(*browser, guid, name)));
  char16_t* built = nullptr;
  const char16_t* progress = nullptr;
  TRY(routing->BlockToConfig(routing, request.c_str(), data.data(), data.size(), &built,
                             &progress));

  String results = TakePoolString(built).erase(0, kPlaceholderHeader.size());
  size_t size = (results.size() + 1) * sizeof(char16_t);
  return browser->BrowserCallback(browser, &size, results.data(), false, &guid, name);
}

}  // namespace engine
