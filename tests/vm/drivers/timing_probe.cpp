// Started by the board after the setup driver: times the setup driver from outside, with the
// time-stamp counter, and says what it saw on the debug port as "bench: ..." lines.
//
//   bench: ticks-per-ms N              the counter's rate
//   bench: blt N / bench: blend N      one full-screen Blt, one full-screen alpha blend
//   bench: at N TEXT                   when every other debug line was written
//   bench: start-image N               the first image started after this one
//   bench: frame WHAT SERIAL FROM TO   a frame that followed key SERIAL or the setup entry
//   bench: pool PEAK IN-USE            with each frame: the most pool in use at once, and now
//
// A frame is every Blt that puts pixels on the screen between two reads of the keyboard, which
// the setup driver's loop makes once a turn; FROM and TO are ticks since the key was read or
// setup was entered.

#include <algorithm>

#include "platform/debug.h"
#include "platform/efi/console.h"
#include "platform/efi/device_path.h"
#include "platform/efi/graphics.h"
#include "platform/efi/status_code.h"
#include "platform/event.h"
#include "platform/firmware.h"
#include "platform/graphics/canvas.h"
#include "platform/hardware.h"
#include "platform/protocol.h"
#include "platform/protocols/key_code.h"
#include "platform/protocols/post_services.h"
#include "tests/vm/drivers/debug_port.h"

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr int kFloorRuns = 7;
constexpr size_t kCalibrationMicroseconds = 20000;
constexpr uint64_t kMicrosecondsPerMillisecond = 1000;
constexpr uint8_t kHalfAlpha = 0x80;
constexpr std::string_view kOwnPrefix = "bench:";

// What the wrappers share. They run at the caller's task priority, so none of it allocates
// except where a line is printed at a priority that may.
struct Follower {
  const char* what = nullptr;  // "key" or "setup"; null before either
  uint32_t serial = 0;
  uint64_t since = 0;
  bool in_frame = false;
  uint64_t frame_start = 0;
  uint64_t frame_end = 0;
  int blt_depth = 0;
  int read_depth = 0;
  bool started_image = false;
};
Follower follower;

// Stamps every line that others write. Called at any priority, so it writes the port itself.
Status OnStatusCode(efi::StatusCodeType, uint32_t, uint32_t, const Guid*,
                    const efi::StatusCodeData* data) {
  const uint64_t now = hardware::ReadTsc();
  if (!data || data->type != efi::StatusCodeStringData::kGuid) return Status::Success;
  const auto* text = reinterpret_cast<const efi::StatusCodeStringData*>(data);
  if (text->string_type != efi::StatusCodeStringData::kAscii) return Status::Success;
  std::string_view line{text->ascii};
  if (line.starts_with(kOwnPrefix)) return Status::Success;
  line = line.substr(0, line.find('\n'));
  debug_port::Write("bench: at ");
  debug_port::WriteNumber(now);
  debug_port::Write(" ");
  debug_port::Write(line);
  debug_port::Write("\n");
  return Status::Success;
}

// The pool allocated since this driver started, by address, in a table that never allocates.
// Blocks from before are not known and not counted when they are freed.
struct PoolBlock {
  uintptr_t address;
  size_t size;
};
constexpr size_t kPoolSlots = size_t{1} << 17;
constexpr uintptr_t kFreedSlot = 1;
PoolBlock pool_blocks[kPoolSlots];
size_t pool_in_use = 0;
size_t pool_peak = 0;

size_t SlotOf(uintptr_t address) { return (address >> 4) * 0x9E3779B97F4A7C15u >> (64 - 17); }

void AddBlock(uintptr_t address, size_t size) {
  for (size_t slot = SlotOf(address), tries = 0; tries < kPoolSlots; ++tries) {
    PoolBlock& block = pool_blocks[slot];
    if (block.address <= kFreedSlot) {
      block = {address, size};
      pool_in_use += size;
      pool_peak = std::max(pool_peak, pool_in_use);
      return;
    }
    slot = (slot + 1) % kPoolSlots;
  }
}

void RemoveBlock(uintptr_t address) {
  for (size_t slot = SlotOf(address), tries = 0; tries < kPoolSlots; ++tries) {
    PoolBlock& block = pool_blocks[slot];
    if (block.address == 0) return;
    if (block.address == address) {
      pool_in_use -= block.size;
      block = {kFreedSlot, 0};
      return;
    }
    slot = (slot + 1) % kPoolSlots;
  }
}

void Follow(const char* what) {
  follower.what = what;
  follower.since = hardware::ReadTsc();
  follower.in_frame = false;
  if (what[0] == 'k') ++follower.serial;
}

// A read of the keyboard ends the frame that was being drawn.
void EndFrame() {
  if (!follower.in_frame) return;
  follower.in_frame = false;
  DebugPrint("bench: frame %a %d %d %d", follower.what, follower.serial,
             follower.frame_start - follower.since, follower.frame_end - follower.since);
  DebugPrint("bench: pool %d %d", pool_peak, pool_in_use);
}

template <class Function>
struct Wrapped {
  Function original = nullptr;
};

Wrapped<decltype(KeyCodeProtocol::ReadKey)> read_key;
Wrapped<decltype(efi::SimpleTextInputExProtocol::ReadKeyStrokeEx)> read_key_ex;
Wrapped<decltype(efi::SimpleTextInputProtocol::ReadKeyStroke)> read_key_plain;
// The console's graphics output, which the setup driver draws through, and the display's.
Wrapped<decltype(efi::GraphicsOutputProtocol::Blt)> blts[2];
Wrapped<decltype(efi::BootServices::StartImage)> start_image;
Wrapped<decltype(efi::BootServices::AllocatePool)> allocate_pool;
Wrapped<decltype(efi::BootServices::FreePool)> free_pool;

// Callers at any priority up to notify share the table, so it is changed at the highest. A block
// leaves it before it is freed, as its address may be given out again at once.
Status AllocatePool(efi::MemoryType type, size_t size, void** buffer) {
  const Status status = allocate_pool.original(type, size, buffer);
  if (status != Status::Success) return status;
  const efi::Tpl before = BootServices().RaiseTpl(efi::Tpl::HighLevel);
  AddBlock(reinterpret_cast<uintptr_t>(*buffer), size);
  BootServices().RestoreTpl(before);
  return status;
}

Status FreePool(void* buffer) {
  const efi::Tpl before = BootServices().RaiseTpl(efi::Tpl::HighLevel);
  RemoveBlock(reinterpret_cast<uintptr_t>(buffer));
  BootServices().RestoreTpl(before);
  return free_pool.original(buffer);
}

bool IsKey(const KeyRecord& key) { return !key.IsEmpty(); }
bool IsKey(const efi::InputKey& key) { return key.scan_code != efi::ScanCode{} || key.character; }
bool IsKey(const efi::KeyData& key) { return IsKey(key.key); }

// One input may read another, as the board's key codes read the console's keys: counted once.
template <class Self, class Key>
Status ReadAndFollow(Status (*original)(Self*, Key*), Self* self, Key* key) {
  if (follower.read_depth == 0) EndFrame();
  ++follower.read_depth;
  const Status status = original(self, key);
  --follower.read_depth;
  if (follower.read_depth == 0 && status == Status::Success && IsKey(*key)) Follow("key");
  return status;
}

Status ReadKey(KeyCodeProtocol* self, KeyRecord* key) {
  return ReadAndFollow(read_key.original, self, key);
}
Status ReadKeyStrokeEx(efi::SimpleTextInputExProtocol* self, efi::KeyData* key) {
  return ReadAndFollow(read_key_ex.original, self, key);
}
Status ReadKeyStroke(efi::SimpleTextInputProtocol* self, efi::InputKey* key) {
  return ReadAndFollow(read_key_plain.original, self, key);
}

template <int kSlot>
Status Blt(efi::GraphicsOutputProtocol* self, efi::BltPixel* buffer, efi::BltOperation operation,
           size_t source_x, size_t source_y, size_t x, size_t y, size_t width, size_t height,
           size_t delta) {
  const uint64_t start = hardware::ReadTsc();
  ++follower.blt_depth;
  const Status status =
      blts[kSlot].original(self, buffer, operation, source_x, source_y, x, y, width, height, delta);
  --follower.blt_depth;
  const bool draws =
      operation == efi::BltOperation::BufferToVideo || operation == efi::BltOperation::VideoToVideo;
  // A console that passes the call on to its display is counted once.
  if (draws && follower.what && follower.blt_depth == 0) {
    if (!follower.in_frame) follower.frame_start = start;
    follower.in_frame = true;
    follower.frame_end = hardware::ReadTsc();
  }
  return status;
}

Status StartImage(efi::Handle image, size_t* exit_data_size, char16_t** exit_data) {
  if (!std::exchange(follower.started_image, true))
    DebugPrint("bench: start-image %d", hardware::ReadTsc());
  return start_image.original(image, exit_data_size, exit_data);
}

void OnSetupEntered(efi::EventHandle, void*) {
  if (!follower.what || follower.what[0] != 's') Follow("setup");
}

void TimeFrameFloor(efi::GraphicsOutputProtocol& display) {
  auto screen = gfx::Bitmap::Create(kWidth, kHeight);
  auto veil = gfx::Bitmap::Create(kWidth, kHeight);
  if (!screen || !veil) return;
  std::fill_n(veil->Row(0), kWidth * kHeight, gfx::WithAlpha(gfx::kBlack, kHalfAlpha));
  gfx::Canvas canvas{*screen};
  for (int run = 0; run < kFloorRuns; ++run) {
    const uint64_t before_blt = hardware::ReadTsc();
    if (Failed(display.Blt(&display, reinterpret_cast<efi::BltPixel*>(screen->Row(0)),
                           efi::BltOperation::BufferToVideo, 0, 0, 0, 0, kWidth, kHeight, 0))) {
      DebugError("bench: the display refused the frame");
      return;
    }
    const uint64_t before_blend = hardware::ReadTsc();
    canvas.DrawBitmap(*veil, 0, 0);
    const uint64_t after = hardware::ReadTsc();
    DebugPrint("bench: blt %d", before_blend - before_blt);
    DebugPrint("bench: blend %d", after - before_blend);
  }
}

void TimeCounter() {
  const uint64_t before = hardware::ReadTsc();
  (void)BootServices().Stall(kCalibrationMicroseconds);  // Stall has no failure to give.
  const uint64_t ticks = hardware::ReadTsc() - before;
  DebugPrint("bench: ticks-per-ms %d",
             ticks * kMicrosecondsPerMillisecond / kCalibrationMicroseconds);
}

template <class Function>
void Wrap(Function& function, Wrapped<Function>& saved, Function wrapper) {
  if (!saved.original && function != wrapper) saved.original = std::exchange(function, wrapper);
}

template <class Protocol, class Function>
void WrapOn(efi::Handle handle, Function Protocol::* member, Wrapped<Function>& saved,
            Function wrapper) {
  if (auto* protocol = handle ? HandleProtocol<Protocol>(handle) : nullptr)
    Wrap(protocol->*member, saved, wrapper);
}

}  // namespace

Status EfiMain(efi::Handle, efi::SystemTable* system_table) {
  TimeCounter();
  auto* console = LocateProtocol<efi::GraphicsOutputProtocol>();
  if (!console) return Status::NotFound;
  TimeFrameFloor(*console);

  auto* router = LocateProtocol<efi::StatusCodeHandlerProtocol>();
  if (!router) return Status::NotFound;
  TRY(router->Register(OnStatusCode, efi::Tpl::HighLevel));

  Wrap(console->Blt, blts[0], Blt<0>);
  for (const efi::Handle handle : LocateHandles<efi::GraphicsOutputProtocol>()) {
    auto* display = HandleProtocol<efi::GraphicsOutputProtocol>(handle);
    if (display != console && HasProtocol(handle, efi::DevicePathProtocol::kGuid))
      Wrap(display->Blt, blts[1], Blt<1>);
  }
  const efi::Handle input = system_table->console_in_handle;
  WrapOn(input, &KeyCodeProtocol::ReadKey, read_key, ReadKey);
  WrapOn(input, &efi::SimpleTextInputExProtocol::ReadKeyStrokeEx, read_key_ex, ReadKeyStrokeEx);
  WrapOn(input, &efi::SimpleTextInputProtocol::ReadKeyStroke, read_key_plain, ReadKeyStroke);
  Wrap(system_table->boot_services->StartImage, start_image, StartImage);
  Wrap(system_table->boot_services->AllocatePool, allocate_pool, AllocatePool);
  Wrap(system_table->boot_services->FreePool, free_pool, FreePool);

  static auto setup_entered = Event::OnProtocol(kSetupEnteredGuid, OnSetupEntered);
  return setup_entered.error();
}
