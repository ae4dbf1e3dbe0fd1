#include "platform/variable.h"

#include <algorithm>

#include "platform/firmware.h"

namespace {

// Enough for most variables and names, which then take one call.
constexpr size_t kFirstGuess = 128;

}  // namespace

Result<ByteVector> GetVariable(StringView name, const Guid& vendor, uint32_t* attributes) {
  const String terminated{name};
  ByteVector data(kFirstGuess);
  size_t size = data.size();
  const auto read = [&] {
    return RuntimeServices().GetVariable(terminated.c_str(), &vendor, attributes, &size,
                                         data.data());
  };
  Status status = read();
  if (status == Status::BufferTooSmall) {
    data.resize(size);
    status = read();
  }
  TRY(status);
  data.resize(size);
  return data;
}

Status SetVariable(StringView name, const Guid& vendor, uint32_t attributes, Bytes data) {
  return RuntimeServices().SetVariable(String{name}.c_str(), &vendor, attributes, data.size(),
                                       data.data());
}

Status SetVariableUnlessHeld(StringView name, const Guid& vendor, uint32_t attributes, Bytes data) {
  uint32_t held_attributes = 0;
  const Result<ByteVector> held = GetVariable(name, vendor, &held_attributes);
  if (held && held_attributes == attributes && std::ranges::equal(*held, data))
    return Status::Success;
  return SetVariable(name, vendor, attributes, data);
}

Status DeleteVariable(StringView name, const Guid& vendor) {
  return SetVariable(name, vendor, 0, {});
}

std::vector<VariableName> ListVariables() {
  std::vector<VariableName> names;
  std::vector<char16_t> name(kFirstGuess);
  Guid vendor;
  for (;;) {
    size_t size = name.size() * sizeof(char16_t);
    const Status status = RuntimeServices().GetNextVariableName(&size, name.data(), &vendor);
    if (status == Status::BufferTooSmall && size > name.size() * sizeof(char16_t))
      name.resize(size / sizeof(char16_t) + 1);
    else if (Failed(status))
      return names;
    else
      names.push_back({name.data(), vendor});
  }
}
