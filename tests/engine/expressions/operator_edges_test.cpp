// Operators at the edges of their types: 64-bit wrap and sign, divisors whose low word is all
// ones or zero, booleans and undefined values as operands, and texts at their ends.
#include "engine/expressions/conditions.h"
#include "engine/expressions/evaluator.h"
#include "platform/text.h"
#include "tests/engine/values_fixture.h"

namespace engine {
namespace {

using enum ifr::Op;
using Type = ifr::ValueType;
using test::Control;
using test::Ifr;

constexpr uint64_t kTop = uint64_t{1} << 63;
constexpr uint64_t kWord = uint64_t{1} << 32;

// The texts of the form set; the first has the id 2.
const std::vector<::String> kWords = {u"Hello", u"Hello31", u"a1b",  u"az09", u"a,,b,c",
                                      u",",     u"a::b:c",  u"::",   u"0X1f", u"abc0x10",
                                      u"",      u"Hello",   u"true", u"0xZ"};

uint16_t Id(StringView text) {
  return static_cast<uint16_t>(std::ranges::find(kWords, text) - kWords.begin() + 2);
}
// A second "Hello" under its own id.
constexpr uint16_t kOtherHello = 13;

IfrValue Number(uint64_t n, Type type = Type::Uint64) { return IfrValue::Number(n, type); }
IfrValue Str(::String text) { return IfrValue::Text(std::move(text)); }
const IfrValue kYes = IfrValue::Boolean(true);
const IfrValue kNo = IfrValue::Boolean(false);

Ifr N(uint64_t n) { return std::move(Ifr{}.Uint64(n)); }
Ifr S(StringView text) { return std::move(Ifr{}.Add(StringRef1, Id(text))); }
Ifr Op(ifr::Op code) { return std::move(Ifr{}.Add(code)); }
Ifr With(ifr::Op code, uint8_t format) { return std::move(Ifr{}.Add(code, format)); }
Ifr operator+(Ifr a, const Ifr& b) { return std::move(a.Append(b.Opcodes())); }

class OperatorEdgesTest : public test::ValuesTest {
 protected:
  OperatorEdgesTest() {
    Publish(Begin().Numeric({1, kBuffer, 0}, Type::Uint64).End().Numeric({2, kBuffer, 8}).End(),
            kWords);
  }
  static Result<IfrValue> Condition(const Ifr& expression) {
    const ByteVector bytes = (Ifr{}.SuppressIf() + expression).Text(0).End().Opcodes();
    return EvaluateIfrExpression(Opcode{bytes}, Control(1));
  }
  static IfrValue Question(const Ifr& expression) {
    const ByteVector bytes = Ifr{expression}.End().Opcodes();
    return EvaluateQuestionExpression(Opcode{bytes}, Control(1));
  }
};

TEST_F(OperatorEdgesTest, ConditionOperators) {
  const struct {
    const char* name;
    Ifr expression;
    Result<IfrValue> result;
  } cases[] = {
      // Only the low 32 bits of a divisor or factor count; all ones is 0xFFFFFFFF there.
      {"ones by ones", Op(Ones) + Op(Ones) + Op(Divide), Number(0x100000001)},
      {"ones modulo ones", Op(Ones) + Op(Ones) + Op(Modulo), Number(0)},
      {"ten by ones", N(10) + Op(Ones) + Op(Divide), Number(0)},
      {"ones times ones", Op(Ones) + Op(Ones) + Op(Multiply), Number(0xFFFFFFFF00000001)},
      {"top bit by 2 + 2^32", N(kTop) + N(kWord + 2) + Op(Divide), Number(kTop / 2)},
      {"top bit modulo 2^32 + 3", N(kTop + 5) + N(kWord + 3) + Op(Modulo), Number((kTop + 5) % 3)},
      // The sign of the 64-bit difference decides.
      {"2^63 above 0", N(kTop) + Op(Zero) + Op(GreaterThan), kNo},
      {"2^63 below 0", N(kTop) + Op(Zero) + Op(LessThan), kYes},
      {"2^63 equal to itself", N(kTop) + N(kTop) + Op(Equal), kYes},
      {"0 at least 2^63", Op(Zero) + N(kTop) + Op(GreaterEqual), kNo},
      {"2^63 - 1 at most ones", N(kTop - 1) + Op(Ones) + Op(LessEqual), kYes},
      {"2^63 + 2^63 wraps", N(kTop) + N(kTop) + Op(Add), Number(0)},
      {"0 - ones", Op(Zero) + Op(Ones) + Op(Subtract), Number(1)},
      {"shift by 64 is no shift", Op(One) + N(64) + Op(ShiftLeft), Number(1)},
      {"shift into the top bit", Op(One) + N(63) + Op(ShiftLeft), Number(kTop)},
      {"shift right of the top bit", N(kTop) + N(127) + Op(ShiftRight), Number(1)},
      {"and of 8 and 64 bits", Ifr{}.Add(Uint8, uint8_t{0xF0}) + Op(Ones) + Op(BitwiseAnd),
       Number(0xF0)},
      // Booleans are numbers to arithmetic and comparisons.
      {"true plus true", Op(True) + Op(True) + Op(Add), Number(2)},
      {"true equals one", Op(True) + Op(One) + Op(Equal), kYes},
      {"not of true as bits", Op(True) + Op(BitwiseNot), Number(~uint64_t{1})},
      {"16-bit plus 8-bit is 64-bit", Ifr{}.Add(Uint16, uint16_t{0xFFFF}) + Op(One) + Op(Add),
       Number(0x10000)},
      // Undefined is no operand of anything.
      {"undefined plus one", Op(Undefined) + Op(One) + Op(Add), Status::InvalidParameter},
      {"undefined not", Op(Undefined) + Op(Not), Status::InvalidParameter},
      {"undefined or", Op(True) + Op(Undefined) + Op(Or), Status::InvalidParameter},
      {"undefined complement", Op(Undefined) + Op(BitwiseNot), Status::InvalidParameter},
      {"undefined condition", Op(Undefined) + N(1) + N(2) + Op(Conditional),
       Status::InvalidParameter},
      {"number compared with undefined", Op(One) + Op(Undefined) + Op(NotEqual),
       Status::InvalidParameter},
      {"text in a bitwise and", S(u"Hello") + Op(One) + Op(BitwiseAnd), Status::InvalidParameter},
      {"text complement", S(u"Hello") + Op(BitwiseNot), Status::InvalidParameter},
      {"number in an and", Op(One) + Op(True) + Op(And), Status::InvalidParameter},
      // Texts compare by their code units; equal texts under two ids are equal.
      {"a text before its longer self", S(u"Hello") + S(u"Hello31") + Op(LessThan), kYes},
      {"the same text under two ids", S(u"Hello") + Ifr{}.Add(StringRef1, kOtherHello) + Op(Equal),
       kYes},
      // Conversions.
      {"hex after upper-casing", S(u"0X1f") + Op(ToUint), Number(31)},
      {"hex after the first 0x", S(u"abc0x10") + Op(ToUint), Number(16)},
      {"no hex digit after 0x", S(u"0xZ") + Op(ToUint), Number(0)},
      {"true to number", Op(True) + Op(ToUint), Number(1)},
      {"8-bit to number", Ifr{}.Add(Uint8, uint8_t{7}) + Op(ToUint), Number(7)},
      {"false to text", Op(False) + With(ToString, 0), Str(u"False")},
      {"text to text", S(u"Hello") + With(ToString, 0), Str(u"Hello")},
      {"undefined to text", Op(Undefined) + With(ToString, 0), Status::Unsupported},
      {"2^63 as signed text", N(kTop) + With(ToString, 1), Str(u"-9223372036854775808")},
      {"ones in hex", Op(Ones) + With(ToString, 2), Str(u"ffffffffffffffff")},
      {"2^63 in upper hex", N(kTop) + With(ToString, 3), Str(u"8000000000000000")},
      {"zero to boolean", Op(Zero) + Op(ToBoolean), kNo},
      {"2^63 to boolean", N(kTop) + Op(ToBoolean), kYes},
      {"text true to boolean", S(u"true") + Op(ToBoolean), kYes},
      {"empty text to boolean", S(u"") + Op(ToBoolean), IfrValue{}},
      {"lower of a number", Op(One) + Op(ToLower), Status::Unsupported},
      {"upper of an unknown text", Ifr{}.Add(StringRef1, uint16_t{999}) + Op(ToUpper),
       Status::NotFound},
      // Texts at their ends.
      {"mid of length 0", S(u"Hello") + Op(Zero) + Op(Zero) + Op(Mid), Str(u"")},
      {"mid cut at the end", S(u"Hello") + N(3) + N(100) + Op(Mid), Str(u"lo")},
      {"mid at the end", S(u"Hello") + N(5) + Op(One) + Op(Mid), Str(u"")},
      {"mid of the empty text", S(u"") + Op(Zero) + N(3) + Op(Mid), Str(u"")},
      {"find the last character", S(u"Hello") + S(u"Hello31") + Op(Zero) + With(Find, 0),
       Number(UINT64_MAX)},
      {"find from the first match", S(u"a,,b,c") + S(u",") + Op(One) + With(Find, 0), Number(1)},
      {"find behind the last match", S(u"a,,b,c") + S(u",") + N(5) + With(Find, 0),
       Number(UINT64_MAX)},
      {"first token", S(u"a,,b,c") + S(u",") + Op(Zero) + Op(Token), Str(u"a")},
      {"empty token", S(u"a,,b,c") + S(u",") + Op(One) + Op(Token), Str(u"")},
      {"last token", S(u"a,,b,c") + S(u",") + N(3) + Op(Token), Str(u"c")},
      {"one token too far", S(u"a,,b,c") + S(u",") + N(4) + Op(Token), Str(u"")},
      {"a delimiter of two characters", S(u"a::b:c") + S(u"::") + Op(One) + Op(Token), Str(u"b:c")},
      {"span outside every range", S(u"a1b") + S(u"az09") + Op(Zero) + With(Span, 1), Number(3)},
      {"span inside a range", S(u"a1b") + S(u"az09") + Op(Zero) + With(Span, 0), Number(0)},
      {"span of the empty text", S(u"") + S(u"az09") + Op(Zero) + With(Span, 0),
       Status::Unsupported},
      {"length of the empty text", S(u"") + Op(Length), Number(0)},
      {"catenate two empty texts", S(u"") + S(u"") + Op(Catenate), Str(u"")},
      {"catenate a number", S(u"Hello") + Op(One) + Op(Catenate), Status::Unsupported},
      // A new text can be the operand of the next operator.
      {"length of a joined text", S(u"Hello") + S(u"Hello31") + Op(Catenate) + Op(Length),
       Number(12)},
      {"a joined text equals the same text",
       S(u"") + S(u"Hello") + Op(Catenate) + S(u"Hello") + Op(Equal), kYes},
      {"length of a number's text", Op(Ones) + With(ToString, 3) + Op(Length), Number(16)},
      {"a piece of a piece", S(u"Hello31") + N(2) + N(4) + Op(Mid) + Op(One) + N(2) + Op(Mid),
       Str(u"lo")},
      {"two questions that nothing carries", Ifr{}.Add(EqIdId, uint16_t{98}, uint16_t{99}), kYes},
      // Computed references take 16-bit numbers only.
      {"question 0xFFFF that nothing carries", N(0xFFFF) + Op(QuestionRef2), Number(0)},
      {"question 0x10000", N(0x10000) + Op(QuestionRef2), Status::NotFound},
      {"question by a boolean", Op(True) + Op(QuestionRef2), Status::NotFound},
      {"question by a text", S(u"Hello") + Op(QuestionRef2), Status::NotFound},
      {"text 0x10000", N(0x10000) + Op(StringRef2), Status::NotFound},
      {"text by a boolean", Op(True) + Op(StringRef2), Status::NotFound},
      {"unknown question equals 0", Ifr{}.EqIdVal(99, 0), kYes},
  };
  for (const auto& c : cases) {
    const Result<IfrValue> result = Condition(c.expression);
    EXPECT_EQ(result.error(), c.result.error()) << c.name;
    EXPECT_EQ(result.value_or({}), c.result.value_or({})) << c.name;
  }
}

// The value stack starts small and grows: 250 values stand on it at once.
TEST_F(OperatorEdgesTest, ManyOperandsAtOnce) {
  Ifr expression;
  for (int i = 0; i < 250; ++i) expression.Add(One);
  for (int i = 0; i < 249; ++i) expression.Add(Add);
  EXPECT_EQ(Condition(expression).value_or({}), Number(250));
  EXPECT_EQ(Question(N(1) + N(2) + N(3) + Op(Add) + Op(Add)), Number(6));
}

TEST_F(OperatorEdgesTest, QuestionExpressionOperators) {
  Edit(1, 0x1122334455667788);
  const auto get = [](uint16_t offset, Type type) {
    return std::move(Ifr{}.Add(Get, kBuffer, offset, type));
  };
  const Ifr map = Ifr{}.Open(Map).Uint64(1).Uint64(10).Uint64(1).Uint64(20).End();
  const struct {
    const char* name;
    Ifr expression;
    IfrValue result;
  } cases[] = {
      {"2^63 + 2^63 wraps", N(kTop) + N(kTop) + Op(Add), Number(0)},
      {"8-bit sum is 64-bit",
       Ifr{}.Add(Uint8, uint8_t{200}) + Ifr{}.Add(Uint8, uint8_t{100}) + Op(Add), Number(300)},
      {"top bit by 2 + 2^32", N(kTop) + N(kWord + 2) + Op(Divide), Number(kTop / 2)},
      {"ones times 2^32 + 3", N(UINT64_MAX) + N(kWord + 3) + Op(Multiply), Number(UINT64_MAX * 3)},
      {"2^63 below 0", N(kTop) + N(0) + Op(LessThan), kYes},
      {"2^63 above 0", N(kTop) + N(0) + Op(GreaterThan), kNo},
      {"ones is stepped over", N(10) + Op(Ones) + N(3) + Op(Divide), Number(3)},
      {"the first matching pair", N(1) + map, Number(10)},
      {"condition deepest: false", N(0) + N(7) + N(8) + Op(Conditional), Number(8)},
      {"stored 16 bits", get(0, Type::Uint16), Number(0x7788)},
      {"stored 32 bits", get(2, Type::Uint32), Number(0x33445566)},
      {"stored 64 bits", get(0, Type::Uint64), Number(0x1122334455667788)},
      {"a set value stays on the stack",
       N(5) + Ifr{}.Add(Set, kBuffer, uint16_t{10}, Type::Uint8) + N(1) + Op(Add), Number(6)},
      {"stored and added", get(0, Type::Uint8) + get(7, Type::Uint8) + Op(Add),
       Number(0x88 + 0x11)},
  };
  for (const auto& c : cases) EXPECT_EQ(Question(c.expression), c.result) << c.name;
}

TEST_F(OperatorEdgesTest, QuestionExpressionsWriteTheCache) {
  EXPECT_EQ(Question(N(0x1234) + Ifr{}.Add(Set, kBuffer, uint16_t{8}, Type::Uint16)),
            Number(0x1234));
  EXPECT_EQ(Value(2), 0x34) << "the low byte lands at the question's offset";
  EXPECT_EQ(Question(Ifr{}.Add(Get, kBuffer, uint16_t{9}, Type::Uint8)), Number(0x12));
}

}  // namespace
}  // namespace engine
