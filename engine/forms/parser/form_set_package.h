// A forms package that has been checked from end to end.
#pragma once

#include <vector>

#include "engine/forms/records.h"

namespace engine {

// Whoever walks one can rely on it: every opcode fits, every scope is closed, and there is a
// FORM_SET around it all.
class FormSetPackage {
 public:
  // Unsupported for a package of another type, InvalidParameter for a malformed one.
  static Result<FormSetPackage> From(ByteVector package);

  const IfrBuffer& ifr() const { return ifr_; }
  // With the package header.
  size_t length() const { return ifr_.bytes().size(); }

  Opcode form_set() const;
  // The opcode at an offset from the start of the package, if one fits there.
  Opcode OpcodeAt(uint64_t offset) const;

  const FormSetRecord& record() const { return record_; }

  // The FORM and FORM_MAP opcodes, in package order.
  const std::vector<Opcode>& forms() const { return forms_; }
  // The position in forms() of the form with that id.
  std::optional<size_t> FindForm(ifr::FormId id) const;

 private:
  explicit FormSetPackage(ByteVector package) : ifr_(std::move(package)) {}

  Status CheckOpcodes() const;
  void IndexFormSet();

  IfrBuffer ifr_;
  FormSetRecord record_;
  std::vector<Opcode> forms_;
  std::vector<std::pair<ifr::FormId, size_t>> forms_by_id_;
};

inline bool IsForm(Opcode opcode) {
  return opcode.code() == ifr::Op::Form || opcode.code() == ifr::Op::FormMap;
}

inline ifr::FormId FormIdOf(Opcode form) { return form.As<ifr::FormMap>().form_id; }

// The first forms package of an exported package list, when it opens with a FORM_SET.
Result<Bytes> FindFormSetPackage(Bytes package_list);

}  // namespace engine
