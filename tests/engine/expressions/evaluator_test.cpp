/*
 * Runs tables of opcode sequences through the engine's two evaluators. EvaluateIfrExpression is
 * strict and answers misuse with an error, whereas EvaluateQuestionExpression, for READ and WRITE,
 * steps over many opcodes and answers trouble with an undefined or zero value. The helpers turn
 * short notation into opcode bytes, the loops join the steps of a case into one expression, and
 * question 1 serves as the question it belongs to. The last test publishes such expressions in
 * forms and lets the evaluation of a condition run them.
 */
#include "engine/expressions/evaluator.h"

#include "engine/expressions/conditions.h"
#include "platform/efi/unicode_collation.h"
#include "platform/protocol.h"
#include "platform/text.h"
#include "tests/engine/values_fixture.h"

namespace engine {

// GoogleTest finds this through the namespace of its argument, so it has to stay in engine,
// outside the unnamed namespace.
void PrintTo(const IfrValue& value, std::ostream* out) {
  *out << Format("type %d, %x, \"%s\"", value.type, value.number, value.text);
}

namespace {

using enum ifr::Op;
using Type = ifr::ValueType;
using test::Control;

// The place in this list decides a text's string id, so the forms that use IdOf or S must be
// published with the same list.
const std::vector<::String> kTexts = {u"Hello", u"a,,b,c", u",",       u"0x1F", u"31",
                                      u"TRUE",  u"false",  u"a1B",     u"az09", u"H*",
                                      u"LL",    u"",       u"Device2", u"True"};

// One opcode of an expression: a bare operator, or one of those below.
struct Step {
  // Not explicit, so that a table can write a step as {Uint8, uint8_t{200}} or just {True}. The
  // types of the fields decide how many bytes each takes, which is why the tables spell them out.
  template <class... Fields>
  Step(ifr::Op code, const Fields&... fields) : bytes(test::Ifr{}.Add(code, fields...).Opcodes()) {}
  // Takes opcodes that are already built, for a step with a scope of its own such as the map
  // below.
  explicit Step(test::Ifr opcodes) : bytes(opcodes.Opcodes()) {}
  ByteVector bytes;
};

// The first text has id 2: "Hello" gives 2 and "31", the fifth, gives 6. A text that is not listed
// gives 16, one past the last, without any error.
uint16_t IdOf(StringView text) { return std::ranges::find(kTexts, text) - kTexts.begin() + 2; }
// Always a 64-bit constant, so a case about width or type uses a plain Uint8, Uint16 or Uint32
// step instead.
Step N(uint64_t number) { return {Uint64, number}; }
Step S(StringView text) { return {StringRef1, IdOf(text)}; }
// The uint8_t parameter makes the operand one byte wide, even if a plain number is passed.
Step Formatted(ifr::Op code, uint8_t format) { return {code, format}; }
// Each value is cast to 16 bits, because a plain literal is an int and would be written as four
// bytes.
template <class... Values>
Step WithWords(ifr::Op code, Values... values) {
  return {code, static_cast<uint16_t>(values)...};
}

IfrValue Num(uint64_t number, Type type = Type::Uint64) { return IfrValue::Number(number, type); }
IfrValue Str(::String text) { return IfrValue::Text(std::move(text)); }
const IfrValue kTrue = IfrValue::Boolean(true);
const IfrValue kFalse = IfrValue::Boolean(false);
// The low 32 bits are zero, so kBig + 2 shows whether an operator uses the whole number or cuts it
// to 2.
constexpr uint64_t kBig = uint64_t{1} << 32;
// The sign bit of a 64-bit number, for comparisons whose difference overflows.
constexpr uint64_t kHighBit = uint64_t{1} << 63;

class EvaluatorTest : public test::ValuesTest {
 protected:
  EvaluatorTest() {
    using Collation = efi::UnicodeCollationProtocol;
    // Static, so that the installed pointer stays valid after the constructor and serves all tests
    // of the fixture.
    static Collation collation{.MetaiMatch =
                                   [](Collation*, const char16_t* text, const char16_t* pattern) {
                                     // A reduced match: the text must begin with what stands
                                     // before the first star, in the same case. "Hello" against
                                     // "H*" compares with "H" and matches. A pattern without a
                                     // star never matches, not even an equal text, because the
                                     // start is then the whole pattern.
                                     const StringView start = Split(pattern, u'*').front();
                                     return StringView{text}.starts_with(start) && start != pattern;
                                   },
                               .StrLwr =
                                   [](Collation*, char16_t* c) {
                                     for (; *c; ++c) *c = ::ToLower(*c);
                                   },
                               .StrUpr =
                                   [](Collation*, char16_t* c) {
                                     for (; *c; ++c) *c = ::ToUpper(*c);
                                   }};
    InstallProtocol(&collation);
    // Gives the drivers names to be found by; the case that looks up question 4 through "Device2"
    // relies on it.
    NameDevicesBySlot();
  }
};

// The rules serve three cases. Rule 1 gives 40 + 2 = 42, which added to 1 makes 43. Rule 2 refers
// to itself and must end in OutOfResources. Rule 9 is a Not without an operand: it fails although
// the caller has True waiting, so a rule cannot take its caller's operands. Question 3 is on
// another page and question 4 in another form set.
TEST_F(EvaluatorTest, EveryOpcode) {
  // clang-format off
  Publish(Begin()
      .Numeric({1, kBuffer, 0}).End()
      .Numeric({2, kBuffer, 1}, Type::Uint32).End()
      .Open(Rule, uint8_t{1}).Uint64(40).Uint64(2).Add(Add).End()
      .Open(Rule, uint8_t{2}).Add(RuleRef, uint8_t{2}).End()
      .Open(Rule, uint8_t{9}).Add(Not).End().End()
      .Form(2)
      .Numeric({3, kBuffer, 8}).End(), kTexts);
  // clang-format on
  Publish(Begin(kOtherFormSet).Numeric({4, kBuffer, 0}).End());
  // Equal to question 3, which is on the other page, for the comparison of two questions.
  Edit(1, 5);
  // The low word is 5 as well, which separates two opcodes: EqIdVal compares all bits and finds no
  // match with 5, while EqIdValList looks at the low word and does. In a list the count rules:
  // with a count of 1 and the values 4 and 5, the 5 is not looked at.
  Edit(2, 0x10005);
  Edit(3, 5);
  // Question 4 is reachable by form set or by device; a plain reference to its id from the first
  // form set gives 0.
  Edit(4, 77);

  // Steps are in postfix order, the last operand on top. Conditional takes its condition from
  // below the two values: True, 1, 2 gives 2, the top one. Dup after 3 makes Multiply see 3 and 3,
  // hence 9. Exactly one value must be left at the end: none is AccessDenied, like a lacking
  // operand, and two are InvalidParameter.
  const struct {
    // Shown when a case fails; cases for the same rule share a name.
    const char* name;
    // Arithmetic is on 64 bits, but the top operand of Multiply, Divide and Modulo is cut to 32: 3
    // times kBig + 2 is 6, while kBig times 3 keeps all bits. A divisor of kBig is cut to 0 and
    // refused. Numbers compare by the sign of their difference: kHighBit + 5 less 5 leaves the
    // sign bit alone, which is negative, so it counts as less than 5. A shift by 65 is one by 1.
    std::vector<Step> steps;
    // Either a value or the status of the failure. Positions in texts count from 0: in "a,,b,c"
    // the search from 3 finds the comma at 4, and token 2 is "b", since the empty token between
    // two commas counts. Span reads "az09" as the ranges a to z and 0 to 9, so in "a1B" the first
    // character outside is at 2; where none is found it gives the length of the text.
    Result<IfrValue> result;
  } cases[] = {
      {"constants", {{Uint8, uint8_t{200}}}, Num(200, Type::Uint8)},
      {"constants", {{Uint16, uint16_t{300}}}, Num(300, Type::Uint16)},
      {"constants", {{Uint32, uint32_t{70000}}}, Num(70000, Type::Uint32)},
      {"constants", {True}, kTrue},
      {"constants", {False}, kFalse},
      {"constants", {Zero}, Num(0, Type::Uint8)},
      {"constants", {One}, Num(1, Type::Uint8)},
      {"constants", {Ones}, Num(UINT64_MAX)},
      {"constants", {Undefined}, IfrValue{}},
      {"constants", {Version}, Num(0x0231, Type::Uint16)},

      {"question equals", {WithWords(EqIdVal, 1, 5)}, kTrue},
      {"question equals in all its bits", {WithWords(EqIdVal, 2, 5)}, kFalse},
      {"questions on two pages", {WithWords(EqIdId, 1, 3)}, kTrue},
      {"questions differ", {WithWords(EqIdId, 1, 2)}, kFalse},
      {"list takes the low word", {WithWords(EqIdValList, 2, 2, 4, 5)}, kTrue},
      {"list ends at its count", {WithWords(EqIdValList, 1, 1, 4, 5)}, kFalse},
      {"list cut short", {WithWords(EqIdValList, 1, 9, 4)}, Status::InvalidParameter},
      {"reference", {WithWords(QuestionRef1, 2)}, Num(0x10005)},
      {"another driver's id is unknown", {WithWords(QuestionRef1, 4)}, Num(0)},
      {"computed reference", {N(3), QuestionRef2}, Num(5)},
      {"id too large", {N(0x10001), QuestionRef2}, Status::NotFound},
      {"own form set", {N(1), QuestionRef3}, Num(5)},
      {"by form set", {N(4), {QuestionRef3, uint16_t{0}, kOtherFormSet}}, Num(77)},
      {"by device", {N(4), WithWords(QuestionRef3, IdOf(u"Device2"))}, Num(77)},
      {"by unknown device", {N(4), WithWords(QuestionRef3, IdOf(u"31"))}, Status::NotFound},
      {"own question", {This}, Num(5)},
      {"rule beside an operand", {N(1), Formatted(RuleRef, 1), Add}, Num(43)},
      {"endless rule", {Formatted(RuleRef, 2)}, Status::OutOfResources},
      {"rule cannot take our operand", {True, Formatted(RuleRef, 9)}, Status::AccessDenied},

      {"and", {True, False, And}, kFalse},
      {"and", {True, True, And}, kTrue},
      {"or", {False, True, Or}, kTrue},
      {"or", {False, False, Or}, kFalse},
      {"not", {False, Not}, kTrue},
      {"logic needs booleans", {True, One, And}, Status::InvalidParameter},
      {"logic needs booleans", {One, Not}, Status::InvalidParameter},
      {"condition must be boolean", {One, N(1), N(2), Conditional}, Status::InvalidParameter},
      {"top value when true", {True, N(1), N(2), Conditional}, Num(2)},
      {"middle value when false", {False, N(1), N(2), Conditional}, Num(1)},
      {"duplicate", {N(3), Dup, Multiply}, Num(9)},

      {"equal across widths", {One, N(1), Equal}, kTrue},
      {"not equal", {S(u"31"), S(u"Hello"), NotEqual}, kTrue},
      {"sign of the difference", {Ones, One, GreaterThan}, kFalse},
      {"sign of the difference", {Ones, One, LessThan}, kTrue},
      {"sign of the difference", {N(kHighBit + 5), N(5), LessThan}, kTrue},
      {"sign of the difference", {N(kHighBit - 1), Ones, GreaterThan}, kFalse},
      {"sign of the difference", {N(7), N(5), GreaterThan}, kTrue},
      {"greater", {N(2), N(2), GreaterThan}, kFalse},
      {"at least", {N(2), N(2), GreaterEqual}, kTrue},
      {"at least", {N(1), N(2), GreaterEqual}, kFalse},
      {"less", {S(u"Hello"), S(u"a1B"), LessThan}, kTrue},
      {"less", {N(2), N(2), LessThan}, kFalse},
      {"at most", {N(2), N(2), LessEqual}, kTrue},
      {"at most", {N(3), N(2), LessEqual}, kFalse},
      {"text against number", {S(u"31"), N(31), Equal}, Status::InvalidParameter},
      {"undefined compares with nothing", {Undefined, Undefined, Equal}, Status::InvalidParameter},

      {"bits", {N(6), N(3), BitwiseAnd}, Num(2)},
      {"bits", {N(6), N(3), BitwiseOr}, Num(7)},
      {"bits", {One, BitwiseNot}, Num(~uint64_t{1})},
      {"shift modulo 64", {N(1), N(65), ShiftLeft}, Num(2)},
      {"logical shift", {Ones, N(60), ShiftRight}, Num(15)},
      {"subtract wraps", {N(2), N(3), Subtract}, Num(UINT64_MAX)},
      {"32-bit factor", {N(3), N(kBig + 2), Multiply}, Num(6)},
      {"64-bit product", {N(kBig), N(3), Multiply}, Num(3 * kBig)},
      {"32-bit divisor", {N(10), N(kBig + 5), Divide}, Num(2)},
      {"32-bit modulus", {N(12), N(kBig + 5), Modulo}, Num(2)},
      {"divisor without low bits", {N(1), N(kBig), Divide}, Status::InvalidParameter},
      {"zero divisor", {N(1), Zero, Divide}, Status::InvalidParameter},
      {"zero modulus", {N(1), Zero, Modulo}, Status::InvalidParameter},
      {"arithmetic on text", {S(u"31"), One, Add}, Status::InvalidParameter},

      {"hexadecimal text", {S(u"0x1F"), ToUint}, Num(31)},
      {"decimal text", {S(u"31"), ToUint}, Num(0)},
      {"boolean to number", {True, ToUint}, Num(1)},
      {"undefined to number", {Undefined, ToUint}, Status::Unsupported},
      {"signed text", {Ones, Formatted(ToString, 0)}, Str(u"-1")},
      {"signed text", {Ones, Formatted(ToString, 1)}, Str(u"-1")},
      {"boolean text", {True, Formatted(ToString, 2)}, Str(u"True")},
      {"lower-case hex", {N(255), Formatted(ToString, 2)}, Str(u"ff")},
      {"upper-case hex", {N(255), Formatted(ToString, 3)}, Str(u"FF")},
      {"unknown format", {N(255), Formatted(ToString, 4)}, Status::Unsupported},
      {"text to boolean", {S(u"false"), ToBoolean}, kFalse},
      {"only exact text", {S(u"True"), ToBoolean}, IfrValue{}},
      {"only exact text", {S(u"TRUE"), ToBoolean}, IfrValue{}},
      {"undefined stays", {Undefined, ToBoolean}, IfrValue{}},
      {"other text to boolean", {S(u"31"), ToBoolean}, IfrValue{}},
      {"number to boolean", {N(kBig), ToBoolean}, kTrue},

      {"lower", {S(u"Hello"), ifr::Op::ToLower}, Str(u"hello")},
      {"upper", {S(u"Hello"), ifr::Op::ToUpper}, Str(u"HELLO")},
      {"pattern first", {S(u"H*"), S(u"Hello"), Match}, kTrue},
      {"pattern first", {S(u"Hello"), S(u"H*"), Match}, kFalse},
      {"length", {S(u"Hello"), Length}, Num(5)},
      {"length of a number", {One, Length}, Status::InvalidParameter},
      {"catenate", {S(u"Hello"), S(u"31"), Catenate}, Str(u"Hello31")},
      {"mid", {S(u"Hello"), N(1), N(3), Mid}, Str(u"ell")},
      {"mid past the end", {S(u"Hello"), Ones, Ones, Mid}, Str(u"")},
      {"find exactly", {S(u"Hello"), S(u"LL"), Zero, Formatted(Find, 0)}, Num(UINT64_MAX)},
      {"find in any case", {S(u"Hello"), S(u"LL"), Zero, Formatted(Find, 1)}, Num(2)},
      {"find from a start", {S(u"a,,b,c"), S(u","), N(3), Formatted(Find, 0)}, Num(4)},
      {"find past the end", {S(u"Hello"), S(u"LL"), N(9), Formatted(Find, 1)}, Num(UINT64_MAX)},
      {"find in an unknown way",
       {S(u"Hello"), S(u"LL"), Zero, Formatted(Find, 2)},
       Status::Unsupported},
      {"token", {S(u"a,,b,c"), S(u","), N(2), Token}, Str(u"b")},
      {"token past the end", {S(u"a,,b,c"), S(u","), Ones, Token}, Str(u"")},
      {"token without delimiter", {S(u"Hello"), S(u""), Ones, Token}, Str(u"")},
      {"span inside", {S(u"a1B"), S(u"az09"), One, Formatted(Span, 0)}, Num(1)},
      {"span outside", {S(u"a1B"), S(u"az09"), Zero, Formatted(Span, 1)}, Num(2)},
      {"span finds none", {S(u"31"), S(u"az09"), Zero, Formatted(Span, 1)}, Num(2)},
      {"span past the end", {S(u"31"), S(u"az09"), N(9), Formatted(Span, 0)}, Status::Unsupported},
      {"computed string", {N(IdOf(u"Hello")), StringRef2}, Str(u"Hello")},
      {"unknown computed string", {N(999), StringRef2}, Str(u"")},
      {"unknown string", {WithWords(StringRef1, 999)}, Status::NotFound},

      {"nothing", {}, Status::AccessDenied},
      {"operand missing", {True, And}, Status::AccessDenied},
      {"operand left over", {True, True}, Status::InvalidParameter},
      {"not evaluated", {True, {Security, kFormSet}}, Status::Unsupported},
      {"not evaluated", {S(u"H*"), S(u"Hello"), {Match2, kFormSet}}, Status::Unsupported},
      {"only for READ and WRITE", {{Get, kBuffer, uint16_t{0}, Type::Uint8}}, Status::Unsupported},
  };
  for (const auto& c : cases) {
    test::Ifr expression;
    // The condition's own opcode comes first and a text follows the steps, so the evaluator also
    // has to find where the expression begins and ends.
    expression.SuppressIf();
    for (const Step& step : c.steps) expression.Append(step.bytes);
    const ByteVector bytes = expression.Text(0).End().Opcodes();
    const auto result = EvaluateIfrExpression(Opcode{bytes}, Control(1));
    EXPECT_EQ(result.error(), c.result.error()) << c.name;
    // On failure both sides fall back to an undefined value, so the status compared above decides
    // such a case.
    EXPECT_EQ(result.value_or({}), c.result.value_or({})) << c.name;
  }
}

// The expressions of READ and WRITE: a few opcodes, some with rules of their own, and the rest
// stepped over.
TEST_F(EvaluatorTest, ReadAndWriteExpressionsKnowTheirOwnOpcodes) {
  // Question 2 lies in byte 1 of the store, where the Get of a stored byte reads its 6.
  Publish(Begin().Numeric({1, kBuffer, 0}).End().Numeric({2, kBuffer, 1}).End(), kTexts);
  Edit(1, 5);
  Edit(2, 6);
  // Get and Set name a store, a byte offset and the type of the value there. The cases with store
  // 9 use an undeclared one: the access is then passed over and the value before it stays.
  const auto access = [](ifr::Op code, uint16_t store, uint16_t offset) {
    return Step{code, store, offset, Type::Uint8};
  };
  // Pairs of a value to match and its result, all inside the scope of the map: 1 gives 10 and 2
  // gives 20.
  const Step map{test::Ifr{}.Open(Map).Uint64(1).Uint64(10).Uint64(2).Uint64(20).End()};

  // Several answers differ from the table above. Conditional gives the middle value when true, so
  // 7 of 7 and 8, and takes a plain number such as 3 as a condition. Dividing by zero gives 0 and
  // not an error. Operators that are stepped over leave their operands alone, so 1, 2, And ends
  // with 2. The result of a comparison can be compared in turn and equals 1 when true.
  const struct {
    const char* name;
    std::vector<Step> steps;
    // A plain value without a status: a lacking operand, an Undefined on the way or a map without
    // a match gives the undefined value. If several values are left, the top one is taken.
    IfrValue result;
  } cases[] = {
      {"constants", {{Uint8, uint8_t{200}}}, Num(200, Type::Uint8)},
      {"constants", {{Uint16, uint16_t{300}}}, Num(300, Type::Uint16)},
      {"constants", {{Uint32, uint32_t{70000}}}, Num(70000, Type::Uint32)},
      {"add", {N(2), N(3), Add}, Num(5)},
      {"complement stepped over", {N(2), N(3), Add, BitwiseNot}, Num(5)},
      {"booleans stepped over", {N(9), True}, Num(9)},
      {"booleans stepped over", {N(9), False, Not}, Num(9)},
      {"logic stepped over", {N(1), N(2), And}, Num(2)},
      {"logic stepped over", {N(1), N(2), Or}, Num(2)},
      {"other constants stepped over", {N(9), One, Zero, Ones, Version}, Num(9)},
      {"references stepped over",
       {N(9), WithWords(EqIdVal, 1, 5), WithWords(QuestionRef1, 1)},
       Num(9)},
      {"references stepped over", {N(9), WithWords(EqIdId, 1, 2), S(u"Hello"), Dup}, Num(9)},
      {"conversions stepped over", {N(9), ToUint, Formatted(ToString, 0), ToBoolean}, Num(9)},
      {"middle value when true", {N(4), N(4), Equal, N(7), N(8), Conditional}, Num(7)},
      {"top value when false", {N(4), N(5), Equal, N(7), N(8), Conditional}, Num(8)},
      {"a number as condition", {N(3), N(7), N(8), Conditional}, Num(7)},
      {"sign of the difference", {N(UINT64_MAX), N(1), GreaterThan}, kFalse},
      {"sign of the difference", {N(kHighBit + 5), N(5), LessThan}, kTrue},
      {"compare", {N(5), N(5), NotEqual}, kFalse},
      {"compare", {N(5), N(5), GreaterEqual}, kTrue},
      {"compare", {N(6), N(5), LessEqual}, kFalse},
      {"a comparison of a condition", {N(5), N(5), Equal, N(1), Equal}, kTrue},
      {"bits", {N(6), N(3), BitwiseAnd}, Num(2)},
      {"bits", {N(6), N(3), BitwiseOr}, Num(7)},
      {"shift modulo 64", {N(1), N(65), ShiftLeft}, Num(2)},
      {"logical shift", {N(UINT64_MAX), N(60), ShiftRight}, Num(15)},
      {"subtract wraps", {N(2), N(3), Subtract}, Num(UINT64_MAX)},
      {"32-bit factor", {N(3), N(kBig + 2), Multiply}, Num(6)},
      {"32-bit divisor", {N(10), N(kBig + 5), Divide}, Num(2)},
      {"32-bit modulus", {N(12), N(kBig + 5), Modulo}, Num(2)},
      {"zero divisor", {N(1), N(kBig), Divide}, Num(0, Type::Uint8)},
      {"zero modulus", {N(1), N(0), Modulo}, Num(0, Type::Uint8)},
      {"an operand missing", {N(1), Add}, IfrValue{}},
      {"own question", {This}, Num(5)},
      {"stored byte", {access(Get, kBuffer, 1)}, Num(6)},
      {"undeclared store", {N(7), access(Get, 9, 1)}, Num(7)},
      {"set keeps its value", {N(0x42), access(Set, 9, 3)}, Num(0x42)},
      {"map", {N(2), map}, Num(20)},
      {"map without a match", {N(3), map}, IfrValue{}},
      {"undefined ends it", {N(1), Undefined, N(2)}, IfrValue{}},
      {"top value taken", {N(1), N(2)}, Num(2)},
      {"nothing", {}, IfrValue{}},
  };
  for (const auto& c : cases) {
    test::Ifr expression;
    for (const Step& step : c.steps) expression.Append(step.bytes);
    // Nothing wraps the steps here; the End closes the expression.
    const ByteVector bytes = expression.End().Opcodes();
    EXPECT_EQ(EvaluateQuestionExpression(Opcode{bytes}, Control(1)), c.result) << c.name;
  }
}

TEST_F(EvaluatorTest, DoublingATextRunsOutBeforeMemoryDoes) {
  Publish(Begin().Numeric({1, kBuffer, 0}).End(), kTexts);
  test::Ifr expression;
  expression.SuppressIf().Append(S(u"Hello").bytes);
  // Each round doubles the text: 5 characters become 40 after three rounds and would be 5 times 2
  // to the 60th after all of them. The evaluator must therefore refuse a text that grows too long
  // instead of trying to hold it.
  for (int i = 0; i < 60; ++i) expression.Add(Dup).Add(Catenate);
  const ByteVector bytes = expression.Opcodes();
  EXPECT_EQ(EvaluateIfrExpression(Opcode{bytes}, Control(1)).error(), Status::OutOfResources);
}

// Question 1 is the stored byte 0. Question 3 reads it through the map and writes its own value
// plus one to byte 1, which is question 2, so the effect of WRITE can be seen there. Question 4
// picks 7 or 8 by the same byte.
TEST_F(EvaluatorTest, ReadAndWriteExpressionsRunWithTheCondition) {
  // The operands of Get or Set for one byte of the driver's store, as raw bytes that Open and Add
  // take as a single field.
  const auto byte_at = [](uint16_t offset) {
    return ByteWriter{}.Write(kBuffer).Write(offset).Write(Type::Uint8).Take();
  };
  // clang-format off
  Publish(Begin()
      .Numeric({1, kBuffer, 0}).End()
      .Numeric({2, kBuffer, 1}).End().End()
      .FormMap(2)
      // The stored byte, mapped: 1 to 10, 2 to 20.
      .Numeric({3, kBuffer, 2}).Open(Get, byte_at(0))
      .Open(Map).Uint64(1).Uint64(10).Uint64(2).Open(Uint64, uint64_t{19}).Add(Uint8, uint8_t{1})
      .Add(Add)
      .End(3)
      .Add(Read)
            // What the question holds, plus one: the complement is no operator here.
      .Open(This).Uint64(1).Add(Add).Add(BitwiseNot).Add(Set, byte_at(1)).End().Add(Write).End()
      // 7 when the stored byte is 2, else 8.
      .Numeric({4, kBuffer, 3}).Open(Read).Add(Get, byte_at(0)).Uint64(2).Add(Equal).Uint64(7)
      .Uint64(8).Add(Conditional).End(2));
  // clang-format on
  const struct {
    // The order of the cases matters: 3 has no match in the map, so question 3 keeps the 20 of the
    // case before, and its WRITE stores 21 again.
    uint8_t stored, mapped, chosen;
  } cases[] = {{1, 10, 8}, {2, 20, 7}, {3, 20, 8}};  // Without a match the value stays.
  for (const auto& c : cases) {
    Edit(1, c.stored);
    // Called for its effect, not its result: evaluating the condition runs the question's READ and
    // WRITE. Storing 1 leaves 10 in question 3, 11 in question 2 and 8 in question 4.
    EvaluateControlCondition(Control(3));
    EvaluateControlCondition(Control(4));
    EXPECT_EQ(std::tuple(Value(3), Value(2), Value(4)),
              std::tuple(c.mapped, uint8_t(c.mapped + 1), c.chosen));
  }
}

}  // namespace
}  // namespace engine
