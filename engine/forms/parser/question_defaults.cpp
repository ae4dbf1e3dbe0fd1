#include "engine/forms/parser/question_defaults.h"

#include <algorithm>

#include "engine/ifr/accessors.h"
#include "platform/byte_reader.h"

namespace engine {
namespace {

using ifr::Op;
using ifr::ValueType;

constexpr uint16_t kStandardDefaultId = 0;
// Not the standard's 1: the board's forms use the value of the option flag.
constexpr uint16_t kManufacturingDefaultId = ifr::OneOfOption::kManufacturingDefault;

// As many as a prebuilt record can count.
constexpr size_t kMaxDefaultEntries = 255;

ByteVector Padded(Bytes bytes, size_t size) {
  ByteVector value = ToVector(bytes.first(std::min(bytes.size(), size)));
  value.resize(size);
  return value;
}

// The number in a DEFAULT's scope when its VALUE is nothing but that; else empty.
ByteVector ConstantInScope(Opcode opcode) {
  const Opcode value = opcode.opens_scope() ? opcode.Next() : Opcode{};
  const Opcode constant = value.Next();
  const Op code = constant.code();
  if (value.code() != Op::Value || code < Op::Uint8 || code > Op::Uint64) return {};
  if (constant.opens_scope() || constant.Next().code() != Op::End) return {};
  const size_t width = size_t{1} << (std::to_underlying(code) - std::to_underlying(Op::Uint8));
  return Padded(constant.BytesFrom(sizeof(ifr::Header)), width);
}

class DefaultsCollector {
 public:
  DefaultsCollector(ControlRecord& control, const ParseContext& context)
      : control_(control), context_(context) {}

  void Collect() {
    if (control_.opcode.code() == Op::Checkbox) TakeCheckboxFlags();
    for (const Opcode inner : control_.opcode.Scope()) {
      if (inner.code() == Op::OneOfOption) TakeOption(inner);
      if (inner.code() == Op::Default) TakeDefault(inner);
    }

    const size_t declared = width_ == 0 ? 0 : GetDeclaredWidth(control_.opcode);
    const size_t width = declared != 0 ? declared : width_;
    control_.standard_default.resize(width);
    control_.manufacturing_default.resize(width);
    for (DefaultEntry& entry : control_.defaults) entry.value.resize(width);
  }

 private:
  void TakeCheckboxFlags() {
    const uint8_t flags = control_.opcode.As<ifr::Checkbox>().flags;
    if (flags & ifr::Checkbox::kDefault) KeepStandard({1});
    if (flags & ifr::Checkbox::kManufacturingDefault) KeepManufacturing({1});
  }

  void TakeOption(Opcode opcode) {
    const auto option = opcode.As<ifr::OneOfOption>();
    const auto value = [&] {
      return ConvertIfrValue(option.type, opcode.BytesFrom(sizeof option));
    };
    if (option.flags & ifr::OneOfOption::kDefault) KeepStandard(value());
    if (option.flags & ifr::OneOfOption::kManufacturingDefault) KeepManufacturing(value());
  }

  void TakeDefault(Opcode opcode) {
    const auto head = opcode.As<ifr::Default>();
    ByteVector value;
    if (head.type == ValueType::Other) {
      value = ConstantInScope(opcode);
      if (value.empty()) control_.flags |= ControlFlags::DefaultByExpression;
    } else if (opcode.opens_scope() && head.type > ValueType::Buffer) {
      control_.flags |= ControlFlags::DefaultByExpression;
    } else {
      value = ConvertIfrValue(head.type, opcode.BytesFrom(sizeof head));
    }

    width_ = std::max(width_, value.size());
    if (head.default_id == kStandardDefaultId) KeepStandard(value);
    if (head.default_id == kManufacturingDefaultId) KeepManufacturing(value);
    if (control_.defaults.size() < kMaxDefaultEntries) {
      control_.defaults.push_back({head.default_id, std::move(value)});
    }
  }

  void KeepStandard(ByteVector value) {
    Keep(control_.standard_default, control_.declares_standard_default, std::move(value));
  }
  void KeepManufacturing(ByteVector value) {
    Keep(control_.manufacturing_default, control_.declares_manufacturing_default, std::move(value));
  }
  void Keep(ByteVector& slot, bool& declared, ByteVector value) {
    if (value.empty()) return;
    width_ = std::max(width_, value.size());
    slot = std::move(value);
    declared = true;
  }

  // The value as its variable holds it; empty for a type that has none.
  ByteVector ConvertIfrValue(ValueType type, Bytes stored) const {
    switch (type) {
      case ValueType::Uint8:
      case ValueType::Uint16:
      case ValueType::Uint32:
      case ValueType::Uint64:
      case ValueType::Boolean: return Padded(stored, GetNumberWidth(type));
      case ValueType::Time: return Padded(stored, sizeof(ifr::TimeValue));
      case ValueType::Date: return Padded(stored, sizeof(ifr::DateValue));
      case ValueType::String: return ConvertString(Padded(stored, sizeof(StringId)));
      case ValueType::Buffer: return ToVector(stored);
      case ValueType::Ref: return Padded(stored, sizeof(ifr::RefValue));
      default: return {};
    }
  }

  ByteVector ConvertString(ByteVector id) const {
    if (control_.type != ControlType::String && control_.type != ControlType::Password) return id;
    const String text = context_.read_string(*ReadAt<StringId>(id)).value_or({});
    return Padded(ElementBytes(text), GetQuestionStorageWidth(control_.opcode));
  }

  ControlRecord& control_;
  const ParseContext& context_;
  size_t width_ = 0;  // of the widest value so far
};

}  // namespace

size_t GetDeclaredWidth(Opcode question) {
  if (question.code() != Op::OrderedList) return GetQuestionStorageWidth(question);
  const ValueType element = question.FindInScope(Op::OneOfOption).As<ifr::OneOfOption>().type;
  return question.As<ifr::OrderedList>().max_containers * GetNumberWidth(element);
}

void CollectDefaults(ControlRecord& control, const ParseContext& context) {
  DefaultsCollector{control, context}.Collect();
}

}  // namespace engine
