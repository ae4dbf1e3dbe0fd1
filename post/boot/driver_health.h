// The rows and actions of the driver-health page.
#pragma once

#include <cstddef>
#include <optional>

#include "platform/base.h"
#include "platform/device_path.h"

namespace engine {
struct ControlRecord;
}

namespace post {

// The row of the n-th driver that publishes the Driver Health protocol.
std::optional<String> BuildDriverHealthText(size_t driver);

// Makes that driver the current one, lists its controllers and publishes their count.
void RefreshDriverHealthList(size_t driver);

// The row of the n-th controller of the current driver.
std::optional<String> BuildControllerHealthText(size_t controller);

// Does what the controller's state asks for. When that is its configuration, `control` is pointed
// at the driver's page and the result is true.
bool ActOnDriverHealth(engine::ControlRecord& control, size_t controller);

// Repairs the controller of a path that failed to load. Success when it is healthy afterwards.
Status CheckDriverHealthBeforeBoot(const DevicePath& path);

}  // namespace post
