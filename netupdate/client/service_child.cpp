#include "netupdate/client/service_child.h"

#include "platform/debug.h"
#include "platform/firmware.h"

ServiceChild& ServiceChild::operator=(ServiceChild&& other) noexcept {
  if (this == &other) return *this;
  (void)Close();  // Close traces its own failures, and the child is let go either way.
  binding_ = std::exchange(other.binding_, nullptr);
  child_ = std::exchange(other.child_, nullptr);
  protocol_guid_ = std::exchange(other.protocol_guid_, nullptr);
  protocol_ = std::exchange(other.protocol_, nullptr);
  image_ = std::exchange(other.image_, nullptr);
  reset_ = std::exchange(other.reset_, nullptr);
  messages_ = std::exchange(other.messages_, nullptr);
  return *this;
}

Result<ServiceChild> ServiceChild::Open(efi::Handle device, const Guid& binding,
                                        const Guid& protocol, efi::Handle image,
                                        const Messages& messages, Reset reset) {
  auto& boot = BootServices();
  void* found = nullptr;
  Status status = boot.HandleProtocol(device, &binding, &found);
  if (Failed(status) || !found) {
    DebugError(messages.locate, status);
    return Failed(status) ? status : Status::Unsupported;
  }
  ServiceChild child;
  child.binding_ = static_cast<efi::ServiceBindingProtocol*>(found);
  child.protocol_guid_ = &protocol;
  child.image_ = image;
  child.reset_ = reset;
  child.messages_ = &messages;
  status = child.binding_->CreateChild(child.binding_, &child.child_);
  if (Failed(status) || !child.child_) {
    DebugError(messages.create, status);
    child.child_ = nullptr;
    return Failed(status) ? status : Status::LoadError;
  }
  status = boot.OpenProtocol(child.child_, &protocol, &child.protocol_, image, child.child_,
                             efi::OpenAttributes::ByDriver);
  if (Failed(status) || !child.protocol_) {
    DebugError(messages.open, status);
    child.protocol_ = nullptr;
    return Failed(status) ? status : Status::LoadError;
  }
  return child;
}

Status ServiceChild::Close() {
  if (!child_) return Status::Success;
  if (protocol_) {
    if (reset_) reset_(protocol_);
    const Status status = BootServices().CloseProtocol(child_, protocol_guid_, image_, child_);
    if (Failed(status)) DebugError(messages_->close, status);
    protocol_ = nullptr;
  }
  const Status status = binding_->DestroyChild(binding_, std::exchange(child_, nullptr));
  if (Failed(status)) DebugError(messages_->destroy, status);
  return status;
}

Status TokenFlag::Create() {
  raised_ = false;
  event_ = TRY(::Event::Create(efi::EventType::NotifySignal, efi::Tpl::Callback, Raise, this));
  return Status::Success;
}

void TokenFlag::Raise(efi::EventHandle, void* context) {
  static_cast<TokenFlag*>(context)->raised_ = true;
}

Status TokenFlag::CreateAll(std::initializer_list<TokenFlag*> flags) {
  for (TokenFlag* flag : flags) {
    if (Failed(flag->Create())) {
      DebugError("InitializeInstanceData() error, close events\n");
      CloseAll(flags);
      return Status::OutOfResources;
    }
  }
  return Status::Success;
}

void TokenFlag::CloseAll(std::initializer_list<TokenFlag*> flags) {
  for (TokenFlag* flag : flags) flag->Close();
}
