/*
 * Feeds index text to AnalyzeIdx and checks which records come back and which of them NewestEntry
 * picks. A record is three tagged lines for version, date and path, and it counts when all three
 * can be read. Most incomplete samples carry version 9999, so one that was let in would win as the
 * newest and show.
 */
#include "netupdate/client/update_index.h"

#include "tests/support/gtest.h"

namespace {

// The gap after the tag is a space, a tab and nothing in turn, so a parser that expects one fixed
// gap fails here.
std::string Record(std::string_view version, std::string_view date, std::string_view path) {
  return std::string{"<version> "} + std::string{version} + "\r\n<release-date>\t" +
         std::string{date} + "\r\n<path>" + std::string{path} + "\r\n";
}

TEST(UpdateIndex, TheNewestOfThreeRecordsIsTheSummary) {
  const std::string text = "# index\n" + Record("4010", "01/02/2017", "/pub/a/A.ZIP") +
                           Record("4012", "15/03/2017", "/pub/x/y/IMAGE.ZIP") +
                           Record("4011", "31/12/2255", "\\pub\\c\\C.ZIP");
  const UpdateIndex index = AnalyzeIdx(text);
  ASSERT_EQ(index.entries.size(), 3u);
  EXPECT_EQ(index.entries[1].day, 15);
  EXPECT_EQ(index.entries[1].month, 3);
  EXPECT_EQ(index.entries[1].year, 17);
  // Years count from 2000: 2017 gives 17, and 2255 gives 255, the most that one byte can hold.
  EXPECT_EQ(index.entries[2].year, 255);
  EXPECT_EQ(index.entries[2].folder, "\\pub\\c");
  // Version 4012 is neither last in the text nor latest by date, so the version number decides.
  const IndexEntry newest = NewestEntry(index);
  EXPECT_EQ(newest.version, 4012u);
  EXPECT_EQ(newest.name, "IMAGE.ZIP");
  EXPECT_EQ(newest.folder, "/pub/x/y");
}

TEST(UpdateIndex, OnlyCompleteRecordsCount) {
  const std::string good = Record("4010", "01/02/2017", "/pub/a/A.ZIP");
  struct Case {
    const char* name;
    std::string text;
    size_t complete;
  };
  const Case cases[] = {
      {"Empty", "", 0},
      {"NoPathTag", good + "<version>9999\r\n<release-date>1/1/2020\r\n", 1},
      {"PathWithoutSeparator", "<version>9999\r\n<release-date>1/1/2020\r\n<path>X.ZIP\r\n", 0},
      {"PathEndsInSeparator", good + Record("9999", "1/1/2020", "/pub/"), 1},
      {"VersionWithoutDigits", Record("x", "1/1/2020", "/a/B.ZIP"), 0},
      {"VersionTooLarge", Record("99999999999999999999999", "1/1/2020", "/a/B.ZIP"), 0},
      {"BrokenDate", good + Record("9999", "1-1-2020", "/a/B.ZIP"), 1},
  };
  for (const Case& c : cases) {
    const UpdateIndex index = AnalyzeIdx(c.text);
    EXPECT_EQ(index.entries.size(), c.complete) << c.name;
    const IndexEntry newest = NewestEntry(index);
    // An incomplete record never becomes the offer.
    EXPECT_NE(newest.version, 9999u) << c.name;
    EXPECT_EQ(newest.name.empty(), c.complete == 0) << c.name;
  }
  EXPECT_EQ(NewestEntry(AnalyzeIdx("")).version, kNoIndexVersion);
}

TEST(UpdateIndex, StopsAtTwentyRecords) {
  std::string text;
  for (int i = 0; i < 25; ++i) text += Record(std::to_string(5000 + i), "1/1/2020", "/a/B.ZIP");
  const UpdateIndex index = AnalyzeIdx(text);
  EXPECT_EQ(index.entries.size(), kIdxRecordCount);
  // Records 5000 to 5019 fill the twenty places; 5020 to 5024 are dropped although they are newer.
  EXPECT_EQ(NewestEntry(index).version, 5019u);
}

}  // namespace
