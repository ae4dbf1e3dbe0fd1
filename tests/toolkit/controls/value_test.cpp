/*
 * Checks the conversion of typed values to text and back, and the parsing of markup inside option
 * texts. The conversions run from tables in which a value is paired with a kind and a display, and
 * the name of a row is printed when it fails. The markup cases check how far a marked text is read
 * and when it is refused.
 */
#include "toolkit/controls/value.h"

#include <gtest/gtest.h>

#include "toolkit/controls/choice/option_markup.h"

namespace toolkit {
namespace {

using enum NumberDisplay;

// The seconds stay zero from the initialisation, which the expected "09:05:00" relies on.
efi::Time March7th() {
  efi::Time time{};
  time.year = 2024;
  time.month = 3;
  time.day = 7;
  time.hour = 9;
  time.minute = 5;
  return time;
}

TEST(ValueText, ShowsEachKind) {
  const struct {
    const char* name;
    Value value;
    ValueKind kind;
    NumberDisplay display;
    // No value means that the kind has no text of its own. That differs from an empty text, which
    // an unknown display of a number gives.
    std::optional<String> text;
  } cases[] = {
      {"unsigned byte", 255, ValueKind::Unsigned8, SignedDecimal, u"255"},
      {"signed byte", 255, ValueKind::Signed8, SignedDecimal, u"-1"},
      {"signed byte in hex", -1, ValueKind::Signed8, Hex, u"FFFFFFFFFFFFFFFF"},
      {"cut to its width", 0x12345, ValueKind::Unsigned16, Hex, u"2345"},
      {"zero", 0, ValueKind::Unsigned32, Hex, u"0"},
      {"most negative", INT64_MIN, ValueKind::Signed64, SignedDecimal, u"-9223372036854775808"},
      {"largest", UINT64_MAX, ValueKind::Unsigned64, UnsignedDecimal, u"18446744073709551615"},
      {"unknown display", 5, ValueKind::Unsigned8, NumberDisplay{0x30}, u""},
      {"boolean", 7, ValueKind::Boolean, SignedDecimal, u"1"},
      {"date", March7th(), ValueKind::Date, SignedDecimal, u"03/07/2024"},
      {"time", March7th(), ValueKind::Time, SignedDecimal, u"09:05:00"},
      {"short time", March7th(), ValueKind::ShortTime, SignedDecimal, u"09:05"},
      {"text", u"Auto", ValueKind::StaticText, SignedDecimal, u"Auto"},
      {"an index is no text", 2, ValueKind::Option, SignedDecimal, std::nullopt},
      {"no kind", u"Auto", ValueKind::None, SignedDecimal, std::nullopt},
  };
  // The kind decides how the stored number is read: 255 is -1 as a signed byte. Hex shows a signed
  // value widened to 64 bits, so -1 gives sixteen F, while 0x12345 as 16 bits unsigned is cut to
  // 2345.
  for (const auto& c : cases) EXPECT_EQ(ValueToText(c.value, c.kind, c.display), c.text) << c.name;
}

TEST(ValueText, ReadsEditedText) {
  const struct {
    const char* name;
    StringView text;
    ValueKind kind;
    NumberDisplay display;
    // An empty Value means that the text was refused, whereas an empty text for a number is read
    // as 0.
    Value value;
  } cases[] = {
      {"stops at a letter", u"12abc", ValueKind::Unsigned32, SignedDecimal, 12},
      {"hex", u"12abC", ValueKind::Unsigned32, Hex, 0x12ABC},
      {"not hex", u"12g", ValueKind::Unsigned32, Hex, {}},
      {"blanks and sign", u"  -40", ValueKind::Signed8, SignedDecimal, -40},
      {"empty", u"", ValueKind::Unsigned8, UnsignedDecimal, 0},
      {"not narrowed", u"300", ValueKind::Unsigned8, UnsignedDecimal, 300},
      {"largest", u"18446744073709551615", ValueKind::Unsigned64, UnsignedDecimal, UINT64_MAX},
      {"beyond 64 bits", u"18446744073709551616", ValueKind::Unsigned64, UnsignedDecimal, {}},
      {"most negative", u"-9223372036854775808", ValueKind::Signed64, SignedDecimal, INT64_MIN},
      {"would turn negative", u"9223372036854775808", ValueKind::Signed64, SignedDecimal, {}},
      {"17 hex digits", u"10000000000000000", ValueKind::Unsigned64, Hex, {}},
      {"password", u"s3cret", ValueKind::Password, SignedDecimal, u"s3cret"},
      {"shown only", u"text", ValueKind::StaticText, SignedDecimal, {}},
  };
  // Decimal text is read up to the first foreign character, but hex text with one is refused. The
  // range is checked against 64 bits and not against the kind, so 300 passes for a byte, while 2
  // to the power of 63 is refused for a signed kind.
  for (const auto& c : cases)
    EXPECT_TRUE(TextToValue(c.text, c.kind, c.display) == c.value) << c.name;
}

TEST(ValueText, CountsDigitsWithTheSignAndNoneForZero) {
  // The byte holds 136, which the signed kind reads as -120: three digits and the sign.
  EXPECT_EQ(CountValueDigits(static_cast<uint8_t>(-120), SignedDecimal, ValueKind::Signed8), 4u);
  EXPECT_EQ(CountValueDigits(255, Hex, ValueKind::Unsigned8), 2u);
  EXPECT_EQ(CountValueDigits(0, SignedDecimal, ValueKind::Unsigned8), 0u);
  EXPECT_EQ(CountValueDigits(42, SignedDecimal, ValueKind::Text), 0u);
}

TEST(OptionMarkup, ColoredOptionIsReadNoFurtherThanItsText) {
  const auto option = ParseColoredOption(u"[:C 05 FFFF0000 FF000000 Hello world");
  ASSERT_TRUE(option);
  // The first field is the length in hex; 05 ends the text after "Hello". The two colours that
  // follow are those of the text and of its background.
  EXPECT_EQ(option->text, u"Hello");
  EXPECT_EQ(option->color, 0xFFFF0000);
  EXPECT_EQ(option->background, 0xFF000000);

  // A length of 255 is larger than what is left, so the text simply ends where the string does.
  EXPECT_EQ(ParseColoredOption(u"[:C FF FFFF0000 FF000000 Hi")->text, u"Hi");
  EXPECT_EQ(ParseColoredOption(u"[:C 0a FFFF0000 FF000000 lower case")->text, u"");
  // The string breaks off inside the first colour, so there is no option at all.
  EXPECT_FALSE(ParseColoredOption(u"[:C 05 FFFF"));
}

TEST(OptionMarkup, MarkerIsTheWholeThirdOfThreeOptions) {
  const OptionTable table{{u"A", u"B", u"[:X 7F R    ]Off"}, {}};
  const auto marker = FindMarkerOption(table);
  ASSERT_TRUE(marker);
  EXPECT_TRUE(marker->fixed);
  EXPECT_EQ(marker->text, u"Off");
  EXPECT_EQ(marker->color, 0xFFFF0037);

  // The letter after the colon decides: X makes the marker fixed, N does not.
  EXPECT_FALSE(FindMarkerOption({{u"A", u"B", u"[:N 03 B    ]Off"}, {}})->fixed);
  EXPECT_FALSE(FindMarkerOption({{u"A", u"B", u"[:X]"}, {}}));
  // A well-formed marker in fourth place is not looked at, since the table must have exactly three
  // options.
  EXPECT_FALSE(FindMarkerOption({{u"A", u"B", u"C", u"[:X 03 R    ]Off"}, {}}));
}

}  // namespace
}  // namespace toolkit
