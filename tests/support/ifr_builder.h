// Writes IFR the way a forms source reads:
//
//   test::Ifr{}.FormSet(kGuid).VarStore(1, kGuid, "Config", 4).Form(1)
//       .SuppressIf().EqIdVal(7, 0)
//         .Numeric({.id = 8, .store = 1, .offset = 2}).Default(0, 50).End()
//       .End()
//   .End(2).Package();
//
// Form sets, forms, questions and conditions open a scope, which End closes.
#pragma once

#include <string_view>

#include "platform/byte_writer.h"
#include "platform/efi/ifr.h"

namespace test {

// Designated initializers must follow this order, which is not the order in the opcode; Head
// rearranges the fields. `prompt` and `help` are string ids.
struct Question {
  ifr::QuestionId id = 0;
  ifr::VarStoreId store = 0;
  uint16_t offset = 0;  // the string id of the name in a name/value store
  ifr::QuestionFlags flags = ifr::QuestionFlags::None;
  uint16_t prompt = 0;
  uint16_t help = 0;
};

// Each call appends one or more encoded opcodes to out_ and returns the builder, so the order of
// calls is the order of the bytes. Add and Open differ only in the scope bit that Emit puts in the
// header. The caller has to match each opened scope with an End.
class Ifr {
 public:
  using Op = ifr::Op;
  using Type = ifr::ValueType;

  // Any opcode, from its fields in order. A field is an object or a ByteVector.
  template <class... Fields>
  Ifr& Add(Op code, const Fields&... fields) {
    return Emit(code, 0, fields...);
  }
  template <class... Fields>
  Ifr& Open(Op code, const Fields&... fields) {
    return Emit(code, ifr::Header::kScopeBit, fields...);
  }
  Ifr& End(int scopes = 1) {
    while (scopes-- > 0) Add(Op::End);
    return *this;
  }
  // Takes opcodes that are already encoded, headers included.
  Ifr& Append(Bytes opcodes) {
    out_.WriteBytes(opcodes);
    return *this;
  }

  Ifr& FormSet(const Guid& guid, uint16_t title = 0, uint16_t help = 0,
               const Guid& class_guid = ifr::kPlatformSetupClassGuid) {
    // The byte 1 is the number of class GUIDs that follow.
    return Open(Op::FormSet, guid, title, help, uint8_t{1}, class_guid);
  }
  Ifr& Class(uint16_t form_class, uint16_t subclass) {
    using Kind = ifr::ExtendedOpcode::Kind;
    return Add(Op::Guid, ifr::kExtendedOpcodeGuid, Kind::Class, form_class)
        .Add(Op::Guid, ifr::kExtendedOpcodeGuid, Kind::Subclass, subclass);
  }
  Ifr& VarStore(ifr::VarStoreId id, const Guid& guid, std::string_view name, uint16_t size) {
    // Here the GUID comes before the id; in the EFI variable store below, the id comes first.
    return Add(Op::VarStore, guid, id, size, Ascii(name));
  }
  Ifr& EfiVarStore(ifr::VarStoreId id, const Guid& guid, std::string_view name, uint16_t size,
                   uint32_t attributes = 7) {
    return Add(Op::VarStoreEfi, id, guid, attributes, size, Ascii(name));
  }
  Ifr& NameValueStore(ifr::VarStoreId id, const Guid& guid) {
    return Add(Op::VarStoreNameValue, id, guid);
  }
  Ifr& Form(ifr::FormId id, uint16_t title = 0) { return Open(Op::Form, id, title); }
  Ifr& FormMap(ifr::FormId id, uint16_t title = 0) {
    return Open(Op::FormMap, id, title, ifr::kStandardFormMethodGuid);
  }

  // Without a scope.
  Ifr& Subtitle(uint16_t prompt) { return Add(Op::Subtitle, prompt, uint16_t{0}, uint8_t{0}); }
  Ifr& Text(uint16_t prompt, uint16_t help = 0, uint16_t second = 0) {
    return Add(Op::Text, prompt, help, second);
  }
  // Opens no scope, so it takes no End.
  Ifr& Ref(ifr::FormId form, const Question& q = {}) { return Add(Op::Ref, Head(q), form); }

  Ifr& OneOf(const Question& q, Type size = Type::Uint8) {
    // Zeros stand in for minimum, maximum and step, whose width follows `size`: six bytes for
    // Uint16. `size` itself is written as the flags byte, so it should be one of the integer
    // types.
    return Open(Op::OneOf, Head(q), size, ByteVector(3 * Width(size)));
  }
  Ifr& Numeric(const Question& q, Type size = Type::Uint8, uint64_t min = 0,
               uint64_t max = UINT64_MAX, uint64_t step = 0) {
    // Each limit is cut to the question's width, so the default maximum becomes 0xFF for Uint8 and
    // 0xFFFF for Uint16.
    return Open(Op::Numeric, Head(q), size, Number(min, size), Number(max, size),
                Number(step, size));
  }
  Ifr& Checkbox(const Question& q, uint8_t flags = 0) { return Open(Op::Checkbox, Head(q), flags); }
  Ifr& StringField(const Question& q, uint8_t min, uint8_t max) {
    return Open(Op::String, Head(q), min, max, uint8_t{0});
  }
  Ifr& Password(const Question& q, uint16_t min, uint16_t max) {
    return Open(Op::Password, Head(q), min, max);
  }
  Ifr& OrderedList(const Question& q, uint8_t containers) {
    return Open(Op::OrderedList, Head(q), containers, uint8_t{0});
  }
  Ifr& Date(const Question& q, ifr::TimeStorage storage = ifr::TimeStorage::Variable) {
    return Open(Op::Date, Head(q), storage);
  }
  Ifr& Time(const Question& q, ifr::TimeStorage storage = ifr::TimeStorage::Variable) {
    return Open(Op::Time, Head(q), storage);
  }
  Ifr& Action(const Question& q, uint16_t config = 0) { return Open(Op::Action, Head(q), config); }

  Ifr& Option(uint16_t text, uint64_t value, uint8_t flags = 0, Type type = Type::Uint8) {
    // `type` sets how many bytes are written and should match the question's size: 0x1234 as
    // Uint16 gives 34 12, but with the default Uint8 only 34.
    return Add(Op::OneOfOption, text, flags, type, Number(value, type));
  }
  Ifr& Default(uint16_t default_id, uint64_t value, Type type = Type::Uint8) {
    return Add(Op::Default, default_id, type, Number(value, type));
  }

  // The condition's expression comes first inside the scope, then the statements it governs.
  Ifr& SuppressIf() { return Open(Op::SuppressIf); }
  Ifr& GrayOutIf() { return Open(Op::GrayOutIf); }
  Ifr& InconsistentIf(uint16_t error = 0) { return Open(Op::InconsistentIf, error); }
  Ifr& NoSubmitIf(uint16_t error = 0) { return Open(Op::NoSubmitIf, error); }
  Ifr& EqIdVal(ifr::QuestionId id, uint16_t value) { return Add(Op::EqIdVal, id, value); }
  Ifr& Bool(bool value) { return Add(value ? Op::True : Op::False); }
  Ifr& Uint64(uint64_t value) { return Add(Op::Uint64, value); }

  // The opcodes so far, bare or as a forms package.
  ByteVector Opcodes() const { return ToVector(out_.View()); }
  ByteVector Package() const {
    // The length in the package header counts the header too. out_ is only viewed, so building can
    // go on afterwards.
    const size_t length = sizeof(efi::HiiPackageHeader) + out_.Size();
    return ByteWriter{}
        .Write(efi::HiiPackageHeader::Make(efi::HiiPackageType::Forms, length))
        .WriteBytes(out_.View())
        .Take();
  }
  // Where the next opcode will stand in the package.
  size_t PackageOffset() const { return sizeof(efi::HiiPackageHeader) + out_.Size(); }

  // The fields that open every question, for Add and Open.
  static ByteVector Head(const Question& q) {
    return Join(q.prompt, q.help, q.id, q.store, q.offset, q.flags);
  }

 private:
  static size_t Width(Type type) {
    // Indexed by the type's number: four integers, boolean, time, date, string. Later types get
    // width 0, and so no value bytes.
    constexpr size_t kWidths[] = {1, 2, 4, 8, 1, 3, 4, 2};
    return type <= Type::String ? kWidths[std::to_underlying(type)] : 0;
  }
  static ByteVector Number(uint64_t value, Type type) {
    // Keeps the low bytes, which come first in little-endian order: 50 as Uint16 is 32 00.
    return ToVector(AsBytes(value).first(Width(type)));
  }
  static ByteVector Ascii(std::string_view text) {
    return ByteWriter{}.WriteAsciiString(text).Take();
  }

  // A vector contributes its contents; the overload below takes an object's own bytes. The C++
  // type of an argument therefore decides its width in the opcode: uint16_t{0} is two bytes, a
  // bare 0 would be four.
  static Bytes BytesOf(const ByteVector& field) { return field; }
  template <Plain T>
  static Bytes BytesOf(const T& field) {
    return AsBytes(field);
  }
  template <class... Fields>
  static ByteVector Join(const Fields&... fields) {
    ByteWriter joined;
    (joined.WriteBytes(BytesOf(fields)), ...);
    return joined.Take();
  }

  template <class... Fields>
  Ifr& Emit(Op code, uint8_t scope, const Fields&... fields) {
    const ByteVector body = Join(fields...);
    // Length and scope bit share one byte, so an opcode must stay under 128 bytes with its
    // two-byte header. A Uint8 Numeric has 11 bytes of question fields, 1 of flags and 3 of
    // limits: length 17, or 0x11, and 0x91 with the scope bit.
    const auto length = static_cast<uint8_t>(sizeof(ifr::Header) + body.size());
    out_.Write(ifr::Header{code, static_cast<uint8_t>(length | scope)}).WriteBytes(body);
    return *this;
  }

  // Holds opcodes only; Package and PackageOffset account for the package header.
  ByteWriter out_;
};

}  // namespace test
