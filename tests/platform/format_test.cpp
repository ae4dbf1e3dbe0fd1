/*
 * Checks text formatting and number parsing, mainly at their edge cases.
 */
#include "platform/format.h"

#include "platform/text.h"
#include "tests/support/gtest.h"

namespace {

TEST(Format, Conversions) {
  constexpr Guid kGuid{"8A91B1E1-56C7-4ADC-ABEB-1C2CA1729EFF"};
  // The argument's own type decides sign and width: UINT64_MAX stays positive under %d, and
  // int8_t{-1} gives ff. An unknown conversion leaves its letter and uses up no argument, so in
  // "%08q%d%" the 1 goes to %d; the lone % at the end prints nothing.
  const struct {
    const char* name;
    std::string text;
    const char* expected;
  } cases[] = {
      {"padded negative", Format("%5d|%05d", -12, -12), "  -12|-0012"},
      {"extremes", Format("%ld %d", INT64_MIN, UINT64_MAX),
       "-9223372036854775808 18446744073709551615"},
      {"hex keeps its own width", Format("%x %04X", int8_t{-1}, 0xAB), "ff 00AB"},
      {"width argument", Format("%*d", 4, 7), "   7"},
      {"texts", Format("%s %a %S %c", u"wide", "narrow", String{u"owned"}, u'c'),
       "wide narrow owned c"},
      {"guid", Format("%g", kGuid), "8a91b1e1-56c7-4adc-abeb-1c2ca1729eff"},
      {"status", Format("%r %r", Status::NotFound, Status{0x55}), "EFI_NOT_FOUND Status Code(55)"},
      {"unknown conversion", Format("100%% %08q%d%", 1), "100% q1"},
      {"wrong and missing arguments", Format("%s|%d|%s", 5, "x"), "5|x|"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.text, c.expected) << c.name;
}

TEST(Text, ParsesOnlyWholeNumbersThatFit) {
  EXPECT_EQ(ParseUnsigned(u"18446744073709551615"), UINT64_MAX);
  EXPECT_EQ(ParseUnsigned(u"fF", 16), 255);
  // The second is UINT64_MAX + 1. A sign or a space in front is refused, not skipped.
  for (const StringView bad : {u"", u"18446744073709551616", u"12a", u"-1", u" 1"})
    EXPECT_FALSE(ParseUnsigned(bad)) << Narrow(bad);
}

}  // namespace
