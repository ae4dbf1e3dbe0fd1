// Reads and writes of the varstores that drivers own.
#pragma once

#include <cstddef>

#include "platform/base.h"
#include "platform/device_path.h"
#include "platform/efi/hii.h"
#include "platform/efi/system.h"

namespace engine {

struct VariableRecord;

// The handle of the driver that published a package list, and what that handle carries.
Result<efi::Handle> GetDriverHandle(efi::HiiHandle handle);
Result<efi::HiiConfigAccessProtocol*> GetConfigAccess(efi::HiiHandle handle);
Result<DevicePath> GetHandleDevicePath(efi::HiiHandle handle);

Result<String> BuildConfigHeader(const VariableRecord& record);

// `width` bytes at `offset` of a buffer varstore, or the value of a name/value store.
Result<ByteVector> ExtractVarStoreConfig(const VariableRecord& record, size_t offset, size_t width);
// Writes the whole variable.
Status RouteVarStoreConfig(const VariableRecord& record, Bytes data);
// Hands a complete configuration string to the drivers that it names.
Status RouteConfig(const String& configuration);

}  // namespace engine
