#include "engine/services/engine_service.h"

#include "engine/actions/setup_actions.h"
#include "engine/forms/model.h"
#include "engine/forms/setup_data_format.h"
#include "engine/services/message_box.h"
#include "engine/state.h"
#include "engine/strings/hii_strings.h"
#include "engine/support/platform_services.h"
#include "engine/upcalls.h"
#include "engine/variables/variable_cache.h"
#include "engine/variables/variable_store.h"
#include "platform/byte_writer.h"
#include "platform/firmware.h"
#include "platform/pool.h"
#include "platform/protocol.h"
#include "platform/protocols/engine_service.h"
#include "platform/text.h"

namespace engine {
namespace {

// The cache and the variable list in the layouts that other drivers know.
struct {
  std::vector<EngineServiceProtocol::CacheEntry> cache;
  ByteVector variable_list;
} published;

setup_data::Variable Pack(const VariableRecord& record) {
  setup_data::Variable packed{.guid = record.guid,
                              .attributes = record.attributes,
                              .key = record.key,
                              .kind = record.kind,
                              .name_string = record.name_string,
                              .hii_handle = reinterpret_cast<uintptr_t>(record.hii_handle),
                              .size = record.size};
  char16_t name[setup_data::kNameLength] = {};
  CopyTerminated(name, record.name);
  std::memcpy(packed.name, name, sizeof name);
  return packed;
}

ByteVector PackVariableList() {
  const auto count = static_cast<uint32_t>(Forms().variables.size());
  const size_t first_record = (1 + count) * sizeof(uint32_t);
  ByteWriter list;
  list.Write(count);
  for (size_t i = 0; i < count; ++i)
    list.Write(static_cast<uint32_t>(first_record + i * sizeof(setup_data::Variable)));
  for (const VariableRecord& record : Forms().variables) list.Write(Pack(record));
  return list.Take();
}

Status GetVariableTables(EngineServiceProtocol::VariableTables* tables) {
  if (!tables) return Status::InvalidParameter;
  published.cache.clear();
  for (ByteVector& value : VariableCache())
    published.cache.push_back({value.empty() ? nullptr : value.data(), value.size()});
  published.variable_list = PackVariableList();
  *tables = {published.cache.empty() ? nullptr : published.cache.data(),
             published.variable_list.data()};
  return Status::Success;
}

Status WriteWholeVariable(uint32_t index, const void* data, size_t size) {
  if (!data) return Status::InvalidParameter;
  return WriteVariable(index, {static_cast<const uint8_t*>(data), size});
}

void* ReadIntoPool(uint32_t index, size_t* size) {
  const ByteVector value = ReadCachedVariable(index);
  void* copy = value.empty() ? nullptr : CopyToPool(Bytes{value}).release();
  if (size) *size = copy ? value.size() : 0;
  return copy;
}

uint8_t ShowMessageById(const EngineServiceProtocol::MessageRequest* request, uint8_t type) {
  if (!request) return kNoAnswer;
  const auto title = GetHiiStringBestLanguage(request->handle, request->title);
  const auto message = GetHiiStringBestLanguage(request->handle, request->message);
  if (!title || !message) return kNoAnswer;
  return PostMessageBox(*title, *message, MessageBoxType{type}).value_or(kNoAnswer);
}

Status FindBuffer(const char16_t* name, const Guid* guid, void** buffer, size_t* size) {
  if (!name || !guid || !buffer || !size) return Status::InvalidParameter;
  const MutableBytes value = TRY(FindCachedVariable(name, *guid));
  *buffer = value.data();
  *size = value.size();
  return Status::Success;
}

// The edit box and the profile page are screens of the graphical setup. The service outlives
// setup, and outside it there is nothing to show them on.
Status ShowTextInputDialog(efi::HiiHandle handle, StringId title, StringId prompt, char16_t* buffer,
                           size_t max_length) {
  if (!buffer) return Status::InvalidParameter;
  if (!State().setup_active) return Status::NotReady;
  upcall::ShowEditBox(handle, title, prompt, buffer, max_length);
  return Status::Success;
}

Status OpenOcProfilePage(OcProfileCallback callback) {
  if (!State().setup_active) return Status::NotReady;
  return upcall::OpenOcProfilePage(callback);
}

void LoadStandardDefaults() { LoadDefaultValues(DefaultSet::Standard); }

// Installed interfaces live as long as the driver.
EngineServiceProtocol engine_service{
    .GetVariableTables = GetVariableTables,
    .WriteVariable = WriteWholeVariable,
    .ReadCachedVariable = ReadIntoPool,
    .ShowMessageById = ShowMessageById,
    .FindCachedVariable = FindBuffer,
    .GetGuiInputState = upcall::GuiInputState,
    .Reserved = [] { return uint64_t{0}; },
    .ShowTextInputDialog = ShowTextInputDialog,
    .OpenOcProfilePage = OpenOcProfilePage,
    .LoadStandardDefaults = LoadStandardDefaults,
};

}  // namespace

void InstallEngineServiceProtocol() {
  // Refused from the second start of setup on, which leaves the first installation in place.
  efi::Handle image = ImageHandle();
  (void)InstallProtocol(image, &engine_service);  // Refused after the first: see above.
  SignalProtocolGuid(EngineServiceProtocol::kReadyGuid);
}

Result<MutableBytes> FindCachedVariable(StringView name, const Guid& guid) {
  VariableArray& cache = VariableCache();
  for (VariableIndex index = 0; index < cache.size(); ++index) {
    const VariableRecord* record = GetVariableRecord(index);
    if (record && record->name == name && record->guid == guid && !cache[index].empty())
      return MutableBytes{cache[index]};
  }
  return Status::NotFound;
}

}  // namespace engine
