#include "netupdate/client/http_message.h"

#include <algorithm>

#include "platform/format.h"
#include "platform/text.h"

namespace {

constexpr std::string_view kHeadEnd = "\r\n\r\n";
constexpr std::string_view kLineEnd = "\r\n";
constexpr std::string_view kVersionPrefix = "HTTP/";
constexpr size_t kStatusCodeOffset = 9;  // In "HTTP/1.1 200 OK".
constexpr size_t kStatusCodeLength = 3;

bool IsPlainText(std::string_view text) {
  return !text.empty() && std::ranges::all_of(text, [](char c) { return c > ' ' && c <= '~'; });
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

bool NameIs(std::string_view name, std::string_view expected) {
  return name.size() == expected.size() && std::ranges::equal(name, expected, [](char a, char b) {
           return ToLower(a) == ToLower(b);
         });
}

std::optional<uint64_t> ParseDecimal(std::string_view text) {
  if (text.empty() || !std::ranges::all_of(text, [](char c) { return IsDigit(c); })) return {};
  return ParseUnsigned(Widen(text));
}

}  // namespace

Parsed<std::string> BuildGetRequest(std::string_view host_name, std::string_view path) {
  if (!IsPlainText(host_name) || !IsPlainText(path) || path.size() > kHttpPathLimit)
    return Refuse("HTTP_GET: path or host not valid\n");
  std::string request = Format(std::string_view{"GET %a HTTP/1.1\r\n"
                                                "Accept: */*\r\n"
                                                "Accept-Encoding: gzip, deflate\r\n"
                                                "Host: %a\r\n"
                                                "Connection: Keep-Alive\r\n"
                                                "\r\n"},
                               path, host_name);
  if (request.size() > kHttpRequestLimit) return Refuse("HTTP_GET: request too long\n");
  return request;
}

std::optional<uint32_t> GetResponseCode(std::string_view text) {
  const size_t start = text.find(kVersionPrefix);
  if (start == std::string_view::npos ||
      text.size() - start < kStatusCodeOffset + kStatusCodeLength)
    return {};
  const auto code = ParseDecimal(text.substr(start + kStatusCodeOffset, kStatusCodeLength));
  if (!code) return {};
  return static_cast<uint32_t>(*code);
}

std::optional<size_t> ResponseHeadLength(std::string_view text) {
  const size_t end = text.find(kHeadEnd);
  if (end == std::string_view::npos) return {};
  return end + kHeadEnd.size();
}

Parsed<HttpResponseHead> ParseResponseHead(std::string_view head) {
  const auto length = ResponseHeadLength(head);
  if (!length) return Refuse("HTTP response head incomplete\n");
  HttpResponseHead parsed{.length = *length};
  std::string_view lines = head.substr(0, *length - kHeadEnd.size() + kLineEnd.size());

  const size_t status_end = lines.find(kLineEnd);
  const auto code = GetResponseCode(lines.substr(0, status_end));
  if (!code || !lines.starts_with(kVersionPrefix)) return Refuse("HTTP response has no status\n");
  parsed.status_code = *code;

  for (lines.remove_prefix(status_end + kLineEnd.size()); !lines.empty();) {
    const size_t end = lines.find(kLineEnd);
    const std::string_view line = lines.substr(0, end);
    lines.remove_prefix(end + kLineEnd.size());
    const size_t colon = line.find(':');
    if (colon == std::string_view::npos) return Refuse("HTTP response head malformed\n");
    const std::string_view name = line.substr(0, colon);
    const std::string_view value = TrimBlanks(line.substr(colon + 1));
    if (NameIs(name, "Content-Length")) {
      const auto content_length = ParseDecimal(value);
      if (!content_length || (parsed.content_length && parsed.content_length != content_length))
        return Refuse("HTTP Content-Length not valid\n");
      parsed.content_length = content_length;
    } else if (NameIs(name, "Content-Encoding") || NameIs(name, "Transfer-Encoding")) {
      if (!NameIs(value, "identity")) parsed.encoded = true;
    }
  }
  return parsed;
}
