#include "engine/services/message_box.h"

#include "platform/protocol.h"

namespace engine {

Result<uint8_t> PostMessageBox(const String& title, const String& message, MessageBoxType type) {
  const auto* post_manager = LocateProtocol<PostManagerProtocol>();
  if (!post_manager) return Status::NotFound;
  uint8_t button = kNoAnswer;
  TRY(post_manager->PostMessageBox(title.c_str(), message.c_str(), type, &button));
  return button;
}

}  // namespace engine
