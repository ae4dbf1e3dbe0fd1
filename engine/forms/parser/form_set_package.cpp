#include "engine/forms/parser/form_set_package.h"

#include <algorithm>

#include "platform/byte_reader.h"

namespace engine {
namespace {

using ifr::Op;

constexpr size_t kHeaderSize = sizeof(efi::HiiPackageHeader);

bool IsWellFormed(Opcode opcode) {
  if (opcode.code() == Op::End) return !opcode.opens_scope();
  if (opcode.code() == Op::FormMap &&
      opcode.length() < sizeof(ifr::FormMap) + sizeof(ifr::FormMapMethod)) {
    return false;
  }
  return !IsForm(opcode) || opcode.opens_scope();
}

}  // namespace

Result<FormSetPackage> FormSetPackage::From(ByteVector package) {
  const auto header = TRY(ReadAt<efi::HiiPackageHeader>(package));
  if (header.Type() != efi::HiiPackageType::Forms) return Status::Unsupported;
  if (header.Length() > package.size()) return Status::InvalidParameter;
  package.resize(header.Length());

  FormSetPackage checked{std::move(package)};
  TRY(checked.CheckOpcodes());
  checked.IndexFormSet();
  return checked;
}

Opcode FormSetPackage::form_set() const { return OpcodeAt(kHeaderSize); }

Opcode FormSetPackage::OpcodeAt(uint64_t offset) const {
  if (offset < kHeaderSize || offset >= length()) return {};
  return Opcode{ifr_.bytes().subspan(offset)};
}

std::optional<size_t> FormSetPackage::FindForm(ifr::FormId id) const {
  const auto found =
      std::ranges::lower_bound(forms_by_id_, id, {}, &std::pair<ifr::FormId, size_t>::first);
  if (found == forms_by_id_.end() || found->first != id) return std::nullopt;
  return found->second;
}

Status FormSetPackage::CheckOpcodes() const {
  if (form_set().code() != Op::FormSet || !form_set().opens_scope()) {
    return Status::InvalidParameter;
  }
  size_t depth = 0;
  for (Opcode opcode = form_set(); opcode && IsWellFormed(opcode); opcode = opcode.Next()) {
    if (opcode.opens_scope()) ++depth;
    if (opcode.code() == Op::End && --depth == 0) return Status::Success;
  }
  return Status::InvalidParameter;
}

void FormSetPackage::IndexFormSet() {
  record_.guid = form_set().As<ifr::FormSet>().guid;
  const Opcode end = form_set().NextSibling();
  for (Opcode opcode = form_set().Next(); opcode.Precedes(end);) {
    if (IsForm(opcode)) {
      forms_by_id_.emplace_back(FormIdOf(opcode), forms_.size());
      forms_.push_back(opcode);
      opcode = opcode.NextSibling();
      continue;
    }
    const auto extended = opcode.As<ifr::ExtendedOpcode>();
    if (opcode.code() == Op::Guid && extended.guid == ifr::kExtendedOpcodeGuid) {
      if (extended.kind == ifr::ExtendedOpcode::Kind::Class) record_.form_class = extended.value;
      if (extended.kind == ifr::ExtendedOpcode::Kind::Subclass) record_.subclass = extended.value;
    }
    opcode = opcode.Next();
  }
  std::ranges::sort(forms_by_id_);
}

Result<Bytes> FindFormSetPackage(Bytes package_list) {
  ByteReader in{package_list};
  TRY(in.Read<efi::HiiPackageListHeader>());
  while (!in.AtEnd()) {
    const auto header = TRY(in.Peek<efi::HiiPackageHeader>());
    if (header.Type() == efi::HiiPackageType::End) break;
    if (header.Length() < kHeaderSize) return Status::InvalidParameter;
    const Bytes package = TRY(in.Take(header.Length()));
    if (header.Type() != efi::HiiPackageType::Forms) continue;
    if (Opcode{package.subspan(kHeaderSize)}.code() == Op::FormSet) return package;
    break;
  }
  return Status::NotFound;
}

}  // namespace engine
