#include "engine/questions/callbacks.h"

#include "engine/forms/model.h"
#include "engine/forms/package_changes.h"
#include "engine/questions/callback_value.h"
#include "engine/questions/control_value.h"
#include "engine/questions/driver_call.h"
#include "engine/strings/hii_strings.h"
#include "engine/upcalls.h"
#include "engine/variables/config_routing.h"
#include "engine/variables/variable_cache.h"
#include "platform/byte_writer.h"
#include "platform/debug.h"
#include "platform/secret.h"

namespace engine {
namespace {

using efi::BrowserAction;

// A question's part of the cache at one moment.
class ValueSnapshot {
 public:
  explicit ValueSnapshot(const ControlRecord& control)
      : place_(GetValuePlace(control)),
        bytes_(IsWhole() ? CopyCachedVariable(place_.variable) : ReadCachedValue(place_)) {}
  ValueSnapshot(ValueSnapshot&&) = default;
  ValueSnapshot& operator=(ValueSnapshot&&) = default;
  ~ValueSnapshot() { Wipe(bytes_); }

  // An edit of a converted variable reaches beyond the question's own bytes.
  bool IsWhole() const { return IsConvertedVariable(place_.variable); }

  bool IsOf(const ControlRecord& control) const {
    const ValuePlace place = GetValuePlace(control);
    return place.variable == place_.variable && place.offset == place_.offset;
  }

  void Restore() const {
    VariableArray& cache = VariableCache();
    if (place_.variable >= cache.size()) return;
    if (IsWhole()) {
      cache[place_.variable] = bytes_;
    } else {
      // Refused only when there are no bytes, and then there is nothing to put back.
      (void)WriteVariableRange(cache, place_.variable, place_.offset, bytes_);
    }
  }

 private:
  ValuePlace place_;
  ByteVector bytes_;
};

// What the front end leaves for the next callback.
struct PendingChange {
  std::optional<ValueSnapshot> old_value;
  std::optional<SecretText> typed_password;
};

// The change that a driver's callback is deciding on, and whether it asked to discard.
PendingChange pending;
bool discard_requested = false;

// The driver of one question.
struct Callee {
  efi::HiiConfigAccessProtocol* access;
  CallContext context;
  ifr::QuestionId question_id;
};

// The Config Access of the form set called last in a broadcast, which calls the questions of a form
// set one after another: the lookup takes two firmware services. A package change may withdraw
// the form set, and then the lookup is made afresh.
struct KnownAccess {
  efi::HiiHandle handle = nullptr;
  efi::HiiConfigAccessProtocol* access = nullptr;
  std::optional<uint64_t> generation;
};
std::optional<KnownAccess> broadcast_access;  // while a broadcast runs

Result<efi::HiiConfigAccessProtocol*> ConfigAccessOf(efi::HiiHandle handle) {
  const std::optional<uint64_t> generation = PackageChangeGeneration();
  if (broadcast_access && generation && broadcast_access->handle == handle &&
      broadcast_access->generation == generation) {
    return broadcast_access->access;
  }
  auto* access = TRY(GetConfigAccess(handle));
  if (broadcast_access) *broadcast_access = {handle, access, generation};
  return access;
}

Result<Callee> CalleeOf(const ControlRecord& control) {
  return Callee{TRY(ConfigAccessOf(control.hii_handle)),
                {control.hii_handle, control.variable},
                control.question_id};
}

Result<efi::BrowserActionRequest> Call(const Callee& callee, BrowserAction action,
                                       ifr::ValueType type, MutableBytes value) {
  const DriverCallScope call{callee.context};
  auto request = efi::BrowserActionRequest::None;
  TRY(callee.access->Callback(callee.access, action, callee.question_id, std::to_underlying(type),
                              value.data(), &request));
  return request;
}

Status CallDriverCallback(const Callee& callee, BrowserAction action, ifr::ValueType type,
                          MutableBytes value) {
  const efi::BrowserActionRequest request = TRY(Call(callee, action, type, value));
  if (request == efi::BrowserActionRequest::None) return Status::Success;
  return upcall::HandleDriverActionRequest(request);
}

ByteVector NumberRecord(uint64_t number) {
  ByteVector record(kIfrValueSize);
  StoreUnsigned(record, number);
  return record;
}

Result<BrowserAction> ActionOf(CallbackRequest request) {
  switch (request) {
    case CallbackRequest::Change: return BrowserAction::Changing;
    case CallbackRequest::Retrieve: return BrowserAction::Retrieve;
    case CallbackRequest::FormOpen: return BrowserAction::FormOpen;
    case CallbackRequest::FormClose: return BrowserAction::FormClose;
    case CallbackRequest::DefaultStandard: return BrowserAction::DefaultStandard;
    case CallbackRequest::DefaultManufacturing: return BrowserAction::DefaultManufacturing;
  }
  return Status::Unsupported;
}

// Takes its own copy of the control: an action request may free the page that the caller's is on.
// NOLINTNEXTLINE(performance-unnecessary-value-param)
Status ExchangeValue(const ControlRecord control, const Callee& callee, BrowserAction action,
                     ifr::ValueType type, const PendingChange& change) {
  CallbackValue value{control, change.typed_password};
  const ValueSnapshot edited{control};
  // The driver is offered the new value while the browser's data still holds the old one.
  if (change.old_value && change.old_value->IsOf(control)) change.old_value->Restore();

  discard_requested = false;
  Status status = CallDriverCallback(callee, action, type, value.record());
  const bool discard = std::exchange(discard_requested, false);
  if (control.type == ControlType::Link) return status;

  // A driver that does not handle CHANGING has no objection.
  if (action == BrowserAction::Changing && status == Status::Unsupported) {
    value.Reset();
    status = Status::Success;
  }
  if ((Succeeded(status) || status == Status::NotFound) && !discard) {
    if (edited.IsWhole()) edited.Restore();
    ReportIfFailed(value.Store(), "Driver's value not cached");
  }
  if (action != BrowserAction::Changing || Failed(status)) return status;

  // The change is made: a driver that fails to hear of it has nothing left to refuse.
  (void)CallDriverCallback(callee, BrowserAction::Changed, type, value.record());
  return Status::Success;
}

}  // namespace

Status RunControlCallback(const ControlRecord& control, CallbackRequest request) {
  const PendingChange change = std::exchange(pending, {});
  const BrowserAction action = TRY(ActionOf(request));
  const auto type = CallbackValue::TypeOf(control);
  if (!type || control.hii_handle == EngineHiiHandle()) return Status::Success;

  const Callee callee = TRY(CalleeOf(control));
  if (action != BrowserAction::FormOpen)
    return ExchangeValue(control, callee, action, *type, change);
  ByteVector no_value = NumberRecord(0);
  return CallDriverCallback(callee, action, ifr::ValueType::Undefined, no_value);
}

bool DriverAcceptsChange(const ControlRecord& control) {
  if (!control.interactive()) return true;
  const Status status = RunControlCallback(control);
  return !Failed(status) || status == Status::Unsupported;
}

void BroadcastBrowserAction(CallbackRequest request) {
  pending = {};
  const ScopedValue known{broadcast_access, std::optional{KnownAccess{}}};
  for (size_t index = 0; const PageRecord* page = GetPageRecord(index); ++index) {
    for (size_t i = 0; page->hii_handle && i < page->controls.size(); ++i)
      // Each driver answers for itself; one that fails does not stop the others hearing.
      if (page->controls[i].interactive()) (void)RunControlCallback(page->controls[i], request);
  }
}

void SnapshotControlValue(const ControlRecord* control) {
  pending.old_value.reset();
  if (control && control->interactive()) pending.old_value.emplace(*control);
}

void SnapshotEditedValue(const ControlRecord& control, StringView text) {
  pending.typed_password.reset();
  if (control.interactive()) pending.typed_password.emplace(text);
}

void DiscardCallbackValue() { discard_requested = true; }

Status CallDriverCallbackString(const ControlRecord& control) {
  ByteVector value = NumberRecord(std::to_underlying(control.prompt));
  return CallDriverCallback(TRY(CalleeOf(control)), BrowserAction::Changing, ifr::ValueType::Other,
                            value);
}

Status CallDriverChanged(efi::HiiHandle handle, uint16_t question_id, uint64_t value) {
  const Callee callee{TRY(GetConfigAccess(handle)), {handle}, question_id};
  ByteVector record = NumberRecord(value);
  return Call(callee, BrowserAction::Changed, ifr::ValueType::Uint64, record).error();
}

Status RunActionConfig(const ControlRecord& control) {
  if (control.opcode.code() != ifr::Op::Action) return Status::Success;
  const StringId config = control.opcode.As<ifr::Action>().config;
  if (config == StringId{} || config == kNoString) return Status::Success;
  const String configuration = GetHiiString(control.hii_handle, config);
  return configuration.empty() ? Status::Success : RouteConfig(configuration);
}

}  // namespace engine
