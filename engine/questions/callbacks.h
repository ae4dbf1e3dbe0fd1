// The browser's side of the Config Access callback of interactive questions.
//
// A change runs in this order: SnapshotControlValue, the new value goes into the cache (and a
// typed password to SnapshotEditedValue), then RunControlCallback.
#pragma once

#include <cstdint>

#include "platform/base.h"
#include "platform/efi/hii.h"

namespace engine {

struct ControlRecord;

enum class CallbackRequest : uint32_t {
  Change = 1,  // CHANGING, then CHANGED.
  Retrieve = 2,
  FormOpen = 3,
  FormClose = 4,
  DefaultStandard = 0x1000,
  DefaultManufacturing = 0x1001,
};

// Hands the question's value to its driver and stores what comes back. A refused change leaves
// the snapshot in the cache.
Status RunControlCallback(const ControlRecord& control,
                          CallbackRequest request = CallbackRequest::Change);
// The change of an interactive question through RunControlCallback: whether its driver let it
// stand. A driver that has nothing to say about a question does not refuse it.
bool DriverAcceptsChange(const ControlRecord& control);
// Sends the request to every interactive question.
void BroadcastBrowserAction(CallbackRequest request);

// Keeps the cached value as the one to return to; null keeps none.
void SnapshotControlValue(const ControlRecord* control);
// Keeps a password as it was typed, for the driver to see.
void SnapshotEditedValue(const ControlRecord& control, StringView text);
// For a driver's discard request: the running callback's value stays out of the cache.
void DiscardCallbackValue();

// CHANGING, with the control's prompt as the value.
Status CallDriverCallbackString(const ControlRecord& control);
// CHANGED, with a 64-bit value.
Status CallDriverChanged(efi::HiiHandle handle, uint16_t question_id, uint64_t value);
// Routes the configuration string of an ACTION question, if it has one.
Status RunActionConfig(const ControlRecord& control);

}  // namespace engine
