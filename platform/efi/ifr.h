// The Internal Forms Representation: the opcodes of an HII forms package.
// Each struct is the fixed part of one opcode; what may follow it is noted beside it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/base.h"
#include "platform/efi/hii.h"

namespace ifr {

// clang-format off
enum class Op : uint8_t {
  None = 0x00,  // not an opcode
  Form = 0x01, Subtitle, Text, Image, OneOf, Checkbox, Numeric, Password, OneOfOption, SuppressIf,
  Locked, Action, ResetButton, FormSet, Ref,
  NoSubmitIf = 0x10, InconsistentIf, EqIdVal, EqIdId, EqIdValList, And, Or, Not, Rule, GrayOutIf,
  Date, Time, String, Refresh, DisableIf, Animation,
  ToLower = 0x20, ToUpper, Map, OrderedList, VarStore, VarStoreNameValue, VarStoreEfi,
  VarStoreDevice, Version, End, Match, Get, Set, Read, Write, Equal,
  NotEqual = 0x30, GreaterThan, GreaterEqual, LessThan, LessEqual, BitwiseAnd, BitwiseOr,
  BitwiseNot, ShiftLeft, ShiftRight, Add, Subtract, Multiply, Divide, Modulo, RuleRef,
  QuestionRef1 = 0x40, QuestionRef2, Uint8, Uint16, Uint32, Uint64, True, False, ToUint, ToString,
  ToBoolean, Mid, Find, Token, StringRef1, StringRef2,
  Conditional = 0x50, QuestionRef3, Zero, One, Ones, Undefined, Length, Dup, This, Span, Value,
  Default, DefaultStore, FormMap, Catenate, Guid,
  Security = 0x60, ModalTag, RefreshId, WarningIf, Match2,
};
// clang-format on
static_assert(Op::Ref == Op{0x0F} && Op::Animation == Op{0x1F} && Op::Equal == Op{0x2F} &&
              Op::RuleRef == Op{0x3F} && Op::StringRef2 == Op{0x4F} && Op::Guid == Op{0x5F});

enum class ValueType : uint8_t {
  Uint8,
  Uint16,
  Uint32,
  Uint64,
  Boolean,
  Time,
  Date,
  String,
  Other,
  Undefined,
  Action,
  Buffer,
  Ref,
};

enum class QuestionFlags : uint8_t {
  None = 0,
  ReadOnly = 0x01,
  Interactive = 0x04,
  ResetRequired = 0x10,
};
DEFINE_FLAG_OPERATORS(QuestionFlags);

using FormId = uint16_t;
using QuestionId = uint16_t;
using VarStoreId = uint16_t;

inline constexpr ::Guid kPlatformSetupClassGuid{"93039971-8545-4B04-B45E-32EB8326040E"};
inline constexpr ::Guid kDriverHealthFormSetGuid{"F22FC20C-8CF4-45EB-8E06-AD4E50B95DD3"};
inline constexpr ::Guid kUserCredentialFormSetGuid{"337F4407-5AEE-4B83-B2A7-4EADCA3088CD"};
inline constexpr ::Guid kStandardFormMethodGuid{"3BD2F4EC-E524-46E4-A9D8-510117425562"};
// The GUID opcodes that carry labels, a form set's class and its subclass.
inline constexpr ::Guid kExtendedOpcodeGuid{"0F0B1735-87A0-4193-B266-538C38AF48CE"};

// The low bits of the flags of ONE_OF and NUMERIC hold the size as a ValueType.
inline constexpr uint8_t kNumericSizeMask = 0x03;
inline constexpr uint8_t kNumericDisplayMask = 0x30;
enum class NumericDisplay : uint8_t { Signed = 0x00, Unsigned = 0x10, Hexadecimal = 0x20 };

// Bits 4 and 5 of the flags of DATE and TIME say where the value lives.
inline constexpr uint8_t kTimeStorageMask = 0x30;
enum class TimeStorage : uint8_t { Variable = 0x00, Clock = 0x10, WakeUp = 0x20 };

#pragma pack(push, 1)

struct Header {
  static constexpr uint8_t kLengthMask = 0x7F;
  static constexpr uint8_t kScopeBit = 0x80;

  Op code;
  uint8_t length_and_scope;
};

struct DateValue {
  uint16_t year;
  uint8_t month;
  uint8_t day;
};

struct TimeValue {
  uint8_t hour;
  uint8_t minute;
  uint8_t second;
};

struct RefValue {
  QuestionId question_id;
  FormId form_id;
  ::Guid form_set;
  StringId device_path;
};

// Followed by the further class GUIDs.
struct FormSet {
  Header header;
  ::Guid guid;
  StringId title;
  StringId help;
  uint8_t class_guid_count;
  ::Guid first_class;
};

struct Form {
  Header header;
  FormId form_id;
  StringId title;
};

struct FormMapMethod {
  StringId title;
  ::Guid method;
};

// Followed by at least one FormMapMethod.
struct FormMap {
  Header header;
  FormId form_id;
};

// Followed by the ASCII name.
struct VarStore {
  Header header;
  ::Guid guid;
  VarStoreId id;
  uint16_t size;
};

struct VarStoreNameValue {
  Header header;
  VarStoreId id;
  ::Guid guid;
};

// Followed by the ASCII name. The old form ends before `size`.
struct VarStoreEfi {
  Header header;
  VarStoreId id;
  ::Guid guid;
  uint32_t attributes;
  uint16_t size;
};

struct VarStoreDevice {
  Header header;
  StringId device_path;
};

struct DefaultStore {
  Header header;
  StringId name;
  uint16_t default_id;
};

// How every statement and question begins.
struct Statement {
  Header header;
  StringId prompt;
  StringId help;
};

struct Subtitle {
  Statement statement;
  uint8_t flags;
};

struct Text {
  Statement statement;
  StringId second_text;
};

struct ResetButton {
  Statement statement;
  uint16_t default_id;
};

// How every question begins.
struct Question {
  Header header;
  StringId prompt;
  StringId help;
  QuestionId id;
  VarStoreId var_store;
  uint16_t var_store_info;  // the offset, or the string id of the name in a name/value store
  QuestionFlags flags;
};

// ONE_OF and NUMERIC. Followed by minimum, maximum and step, each of the question's size.
struct Numeric {
  Question question;
  uint8_t flags;
};
using OneOf = Numeric;

struct Checkbox {
  static constexpr uint8_t kDefault = 0x01;
  static constexpr uint8_t kManufacturingDefault = 0x02;

  Question question;
  uint8_t flags;
};

struct Password {
  Question question;
  uint16_t min_size;
  uint16_t max_size;
};

struct StringQuestion {
  Question question;
  uint8_t min_size;
  uint8_t max_size;
  uint8_t flags;
};

struct OrderedList {
  Question question;
  uint8_t max_containers;
  uint8_t flags;
};

// DATE and TIME.
struct DateTime {
  Question question;
  uint8_t flags;
};

// The short form ends before `config`.
struct Action {
  Question question;
  StringId config;
};

// The longest form. The others end before one of these fields.
struct Ref {
  Question question;
  FormId form_id;
  QuestionId question_id;
  ::Guid form_set;
  StringId device_path;
};

// Followed by a value of the type.
struct OneOfOption {
  static constexpr uint8_t kDefault = 0x10;
  static constexpr uint8_t kManufacturingDefault = 0x20;

  Header header;
  StringId text;
  uint8_t flags;
  ValueType type;
};

// Followed by a value of the type, or by a scope that holds a VALUE.
struct Default {
  Header header;
  uint16_t default_id;
  ValueType type;
};

// INCONSISTENT_IF and NO_SUBMIT_IF.
struct Check {
  Header header;
  StringId error;
};

// RULE and RULE_REF.
struct Rule {
  Header header;
  uint8_t rule_id;
};

struct Refresh {
  Header header;
  uint8_t seconds;
};

struct RefreshId {
  Header header;
  ::Guid event_group;
};

// Followed by data that the GUID defines.
struct GuidOpcode {
  Header header;
  ::Guid guid;
};

struct ExtendedOpcode {
  enum class Kind : uint8_t { Label, Banner, Timeout, Class, Subclass };

  Header header;
  ::Guid guid;
  Kind kind;
  uint16_t value;
};

struct EqIdVal {
  Header header;
  QuestionId question_id;
  uint16_t value;
};

struct EqIdId {
  Header header;
  QuestionId first;
  QuestionId second;
};

// Followed by `count` 16-bit values.
struct EqIdValList {
  Header header;
  QuestionId question_id;
  uint16_t count;
};

struct QuestionRef1 {
  Header header;
  QuestionId question_id;
};

// The longest form. The others end before one of these fields.
struct QuestionRef3 {
  Header header;
  StringId device_path;
  ::Guid form_set;
};

struct StringRef1 {
  Header header;
  StringId string;
};

// TO_STRING, FIND and SPAN.
struct Formatted {
  Header header;
  uint8_t format;
};

// GET and SET.
struct StoreAccess {
  Header header;
  VarStoreId var_store;
  uint16_t var_store_info;
  ValueType type;
};

#pragma pack(pop)

static_assert(sizeof(Header) == 2 && sizeof(Statement) == 6 && sizeof(Question) == 13);
static_assert(sizeof(DateValue) == 4 && sizeof(TimeValue) == 3 && sizeof(RefValue) == 22);
static_assert(sizeof(FormSet) == 39 && sizeof(Form) == 6);
static_assert(sizeof(FormMap) == 4 && sizeof(FormMapMethod) == 18);
static_assert(sizeof(VarStore) == 22 && sizeof(VarStoreNameValue) == 20 &&
              sizeof(VarStoreEfi) == 26 && sizeof(VarStoreDevice) == 4);
static_assert(sizeof(Subtitle) == 7 && sizeof(Text) == 8 && sizeof(ResetButton) == 8);
static_assert(sizeof(Numeric) == 14 && sizeof(Checkbox) == 14 && sizeof(DateTime) == 14);
static_assert(sizeof(Password) == 17 && sizeof(StringQuestion) == 16 && sizeof(OrderedList) == 15);
static_assert(sizeof(Action) == 15 && sizeof(Ref) == 35);
static_assert(sizeof(OneOfOption) == 6 && sizeof(Default) == 5 && sizeof(DefaultStore) == 6);
static_assert(sizeof(Check) == 4 && sizeof(Rule) == 3 && sizeof(Refresh) == 3);
static_assert(sizeof(RefreshId) == 18 && sizeof(GuidOpcode) == 18 && sizeof(ExtendedOpcode) == 21);
static_assert(sizeof(EqIdVal) == 6 && sizeof(EqIdId) == 6 && sizeof(EqIdValList) == 6);
static_assert(sizeof(QuestionRef1) == 4 && sizeof(QuestionRef3) == 20 && sizeof(StringRef1) == 4);
static_assert(sizeof(Formatted) == 3 && sizeof(StoreAccess) == 7);

}  // namespace ifr
