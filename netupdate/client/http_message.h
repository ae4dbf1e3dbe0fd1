// The GET request that the client sends and the head of the response it reads.
#pragma once

#include <optional>

#include "netupdate/client/parsed.h"

inline constexpr size_t kHttpRequestLimit = 1023;
inline constexpr size_t kHttpPathLimit = 127;
inline constexpr uint32_t kHttpOk = 200;

// Null when the host or path holds blanks or control characters, or the request would not fit.
Parsed<std::string> BuildGetRequest(std::string_view host_name, std::string_view path);

// The code of the status line of HTTP version 1.x.
std::optional<uint32_t> GetResponseCode(std::string_view text);

struct HttpResponseHead {
  uint32_t status_code = 0;
  std::optional<uint64_t> content_length;  // None: the body runs until the server closes.
  bool encoded = false;                    // A content or transfer coding that is not identity.
  size_t length = 0;                       // Of the head with its empty line.
};

// Nothing when `text` does not yet hold the whole head.
std::optional<size_t> ResponseHeadLength(std::string_view text);
Parsed<HttpResponseHead> ParseResponseHead(std::string_view head);
