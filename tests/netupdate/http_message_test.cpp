#include "netupdate/client/http_message.h"

#include "tests/support/gtest.h"

namespace {

TEST(HttpRequest, IsTheExactGet) {
  EXPECT_EQ(*BuildGetRequest("download.update.test", "/pub/VELK/a.idx"),
            "GET /pub/VELK/a.idx HTTP/1.1\r\n"
            "Accept: */*\r\n"
            "Accept-Encoding: gzip, deflate\r\n"
            "Host: download.update.test\r\n"
            "Connection: Keep-Alive\r\n"
            "\r\n");
}

TEST(HttpRequest, RefusesBlanksAndControlCharacters) {
  for (const char* path : {"", "/a b", "/a\r\nHost: evil", "/a\tb", "/\x7f"})
    EXPECT_FALSE(BuildGetRequest("h.test", path)) << path;
  EXPECT_FALSE(BuildGetRequest("h.test\r\nX: y", "/a"));
  EXPECT_FALSE(BuildGetRequest("h.test", "/" + std::string(kHttpPathLimit, 'a')));
  EXPECT_TRUE(BuildGetRequest("h.test", "/" + std::string(kHttpPathLimit - 1, 'a')));
}

TEST(HttpResponse, ReadsStatusLengthAndCoding) {
  const auto head =
      ParseResponseHead("HTTP/1.1 200 OK\r\nServer: x\r\ncontent-length:  1234\r\n\r\nBODY");
  ASSERT_TRUE(head) << head.error();
  EXPECT_EQ(head->status_code, 200u);
  EXPECT_EQ(head->content_length, 1234u);
  EXPECT_FALSE(head->encoded);
  EXPECT_EQ(head->length, 53u);

  const auto not_found = ParseResponseHead("HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n");
  ASSERT_TRUE(not_found);
  EXPECT_EQ(not_found->status_code, 404u);
  EXPECT_EQ(not_found->content_length, 0u);

  const auto open_ended = ParseResponseHead("HTTP/1.0 200 OK\r\n\r\n");
  ASSERT_TRUE(open_ended);
  EXPECT_FALSE(open_ended->content_length);

  for (const char* coding : {"Content-Encoding: gzip", "Transfer-Encoding: chunked"}) {
    const auto encoded = ParseResponseHead(std::string{"HTTP/1.1 200 OK\r\nContent-Length: 5\r\n"} +
                                           coding + "\r\n\r\n");
    ASSERT_TRUE(encoded);
    EXPECT_TRUE(encoded->encoded) << coding;
  }
}

TEST(HttpResponse, RefusesBrokenHeads) {
  for (const char* head :
       {"HTTP/1.1 200 OK\r\nContent-Length: 5\r\n",  // Not ended yet.
        "HTTP/1.1 2x0 OK\r\n\r\n", "Hello\r\n\r\n", "HTTP/1.1 200 OK\r\nContent-Length: -1\r\n\r\n",
        "HTTP/1.1 200 OK\r\nContent-Length: 5\r\nContent-Length: 6\r\n\r\n",
        "HTTP/1.1 200 OK\r\nno colon\r\n\r\n"})
    EXPECT_FALSE(ParseResponseHead(head)) << head;
}

}  // namespace
