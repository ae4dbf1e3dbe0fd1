// Owners of what the client takes from the firmware's network drivers: a child of a service
// binding with its protocol opened, and the event of a completion token.
#pragma once

#include "platform/debug.h"
#include "platform/efi/ip4.h"
#include "platform/efi/service_binding.h"
#include "platform/event.h"

// A child of a device's service binding, with its protocol opened by driver. Whatever the steps
// opened is closed and the child destroyed with its owner, on every path.
class ServiceChild {
 public:
  // The traces of each step's failure, which end in the status where they name one. Kept by
  // the child, so they live as long as the program.
  struct Messages {
    std::string_view locate, create, open, close, destroy;
  };
  // Called with the opened protocol before it is closed, to stop what it still has under way.
  using Reset = void (*)(void* protocol);

  ServiceChild() = default;
  ServiceChild(ServiceChild&& other) noexcept { *this = std::move(other); }
  ServiceChild& operator=(ServiceChild&& other) noexcept;
  ~ServiceChild() { (void)Close(); }  // Close traces its own failures.

  static Result<ServiceChild> Open(efi::Handle device, const Guid& binding, const Guid& protocol,
                                   efi::Handle image, const Messages& messages,
                                   Reset reset = nullptr);

  template <class Protocol>
  Protocol* As() const {
    return static_cast<Protocol*>(protocol_);
  }
  efi::Handle Handle() const { return child_; }
  explicit operator bool() const { return child_ != nullptr; }

  // Closes the protocol and destroys the child; the status of the destruction.
  Status Close();

 private:
  efi::ServiceBindingProtocol* binding_ = nullptr;
  efi::Handle child_ = nullptr;
  const Guid* protocol_guid_ = nullptr;
  void* protocol_ = nullptr;
  efi::Handle image_ = nullptr;
  Reset reset_ = nullptr;
  const Messages* messages_ = nullptr;
};

// The Reset of a child whose protocol stops all it has under way when configured with nothing.
template <class Protocol>
void Unconfigure(void* protocol) {
  auto* opened = static_cast<Protocol*>(protocol);
  // The close that follows takes the child away whether or not it stopped.
  ReportIfFailed(opened->Configure(opened, nullptr), "Network child not reset before close");
}

// A child whose protocol is of one type, called through the child as through a pointer, and
// configured with nothing before it closes.
template <class Protocol>
class ChildOf : public ServiceChild {
 public:
  Status Open(efi::Handle device, const Guid& binding, efi::Handle image,
              const Messages& messages) {
    ServiceChild::operator=(TRY(ServiceChild::Open(device, binding, Protocol::kGuid, image,
                                                   messages, Unconfigure<Protocol>)));
    return Status::Success;
  }
  Protocol* get() const { return As<Protocol>(); }
  Protocol* operator->() const { return As<Protocol>(); }
};

// The event of a completion token, whose notification only raises the flag. It stays where it
// is made, since the notification finds it by its address.
class TokenFlag {
 public:
  TokenFlag() = default;
  TokenFlag(const TokenFlag&) = delete;
  TokenFlag& operator=(const TokenFlag&) = delete;

  Status Create();
  void Close() { event_.Close(); }

  // All of them, or none: a failure closes those made before it.
  static Status CreateAll(std::initializer_list<TokenFlag*> flags);
  static void CloseAll(std::initializer_list<TokenFlag*> flags);
  efi::EventHandle Event() const { return event_.Get(); }

  bool Raised() const { return raised_; }
  void Lower() { raised_ = false; }

 private:
  static void Raise(efi::EventHandle, void* context);

  ::Event event_;
  volatile bool raised_ = false;
};

// The status, traced with `failure` when it is one.
inline Status Traced(Status status, std::string_view failure) {
  if (Failed(status)) DebugError(failure, status);
  return status;
}

// Adds each route of the configuration that has a gateway to the child's; the first failure is
// traced with `failure` and returned.
template <class Protocol>
Status AddRoutes(const ChildOf<Protocol>& child, const efi::Ip4IpConfigData& config,
                 std::string_view failure) {
  for (uint16_t i = 0; i < config.route_table_size && config.route_table; ++i) {
    const efi::Ip4RouteTable& route = config.route_table[i];
    if (route.gateway_address.IsZero()) continue;
    const Status status = child->Routes(child.get(), false, &route.subnet_address,
                                        &route.subnet_mask, &route.gateway_address);
    if (Failed(status)) {
      DebugError(failure, status);
      return status;
    }
  }
  return Status::Success;
}
