// Published by the engine when setup first starts, and left in place after it: its cached variables
// and its dialogs. The edit box and the O.C. profile page answer Status::NotReady outside setup.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/base.h"
#include "platform/efi/hii.h"

enum class OcProfileMode : uint8_t { Import, Export };

// Applies or produces the blob of an O.C. profile. Returns 0, or a negative code for a refusal:
// -1 a damaged profile, -2 one for another board, -3 one for another processor family. An exported
// blob stays the callback's, valid until its next call.
using OcProfileCallback = int32_t (*)(OcProfileMode mode, uint64_t* size, uint8_t** data);

struct EngineServiceProtocol {
  static constexpr Guid kGuid{"451175CF-377B-4BBC-B0C3-F592C4920871"};
  // Signalled each time the setup screens start.
  static constexpr Guid kReadyGuid{"56A12F31-1AE8-47E8-AB28-4AAF6BDAA834"};

  struct CacheEntry {
    uint8_t* buffer;
    uint64_t size;
  };

  // Valid until the next call that changes the cache or the forms.
  struct VariableTables {
    CacheEntry* cache;
    // A count, that many offsets from the start of the list, and the 128-byte variable records.
    const uint8_t* variable_list;
  };

  struct MessageRequest {
    uint16_t reserved;
    StringId title;
    efi::HiiHandle handle;
    StringId message;
  };
  static_assert(offsetof(MessageRequest, handle) == 8 && offsetof(MessageRequest, message) == 16);

  Status (*GetVariableTables)(VariableTables* tables);
  Status (*WriteVariable)(uint32_t index, const void* data, size_t size);
  // Returns pool memory, which the caller frees.
  void* (*ReadCachedVariable)(uint32_t index, size_t* size);
  // Returns the chosen button, or 255.
  uint8_t (*ShowMessageById)(const MessageRequest* request, uint8_t type);
  Status (*FindCachedVariable)(const char16_t* name, const Guid* guid, void** buffer, size_t* size);
  uint32_t (*GetGuiInputState)();
  uint64_t (*Reserved)();
  Status (*ShowTextInputDialog)(efi::HiiHandle handle, StringId title, StringId prompt,
                                char16_t* buffer, size_t max_length);
  Status (*OpenOcProfilePage)(OcProfileCallback callback);
  void (*LoadStandardDefaults)();
};
