// Where tests find their inputs and leave their pictures.
#pragma once

#include "platform/base.h"

namespace test {

std::string SourcePath(std::string_view name);
std::string GeneratedPath(std::string_view name);

// In the build folder's "test-output", which is made when missing.
std::string OutputPath(std::string_view name);

// Both stop the test on failure.
ByteVector ReadFile(const std::string& path);
void WriteFile(const std::string& path, Bytes data);

}  // namespace test
