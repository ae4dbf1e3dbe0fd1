// The protocols through which the boot manager and other drivers reach the power-on screen.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/base.h"
#include "platform/efi/hii.h"
#include "platform/efi/system.h"
#include "platform/key.h"

// Where an image goes on the screen. The offsets are margins from the named edges.
enum class Placement : uint32_t {
  LeftTop,
  CentreTop,
  RightTop,
  CentreRight,
  RightBottom,
  CentreBottom,
  LeftBottom,
  CentreLeft,
  Centre,
  Custom,
};

// The button set in the low nibble, the alignment of the message lines in the high one.
enum class MessageBoxType : uint8_t {
  NoButtons = 0,
  Ok = 1,
  OkCancel = 2,
  YesNo = 3,
  OwnLabels = 4,
  Progress = 5,
  OkLeftAligned = 0x11,
};

// A message box answers with the index of the chosen button.
inline constexpr uint8_t kAnswerOk = 0;      // Ok or Yes.
inline constexpr uint8_t kAnswerCancel = 1;  // Cancel, No or Esc.
inline constexpr uint8_t kNoAnswer = 0xFF;

// Flags of the option message box: a colour kind, optionally with kClearScreen.
namespace message_box_flags {
inline constexpr uint32_t kNormal = 0;
inline constexpr uint32_t kLight = 1;
inline constexpr uint32_t kSuccess = 3;
inline constexpr uint32_t kWarning = 4;
inline constexpr uint32_t kCritical = 5;
inline constexpr uint32_t kHelp = 6;
inline constexpr uint32_t kQuery = 7;
inline constexpr uint32_t kClearScreen = 0x1000;
}  // namespace message_box_flags

enum class ProgressOperation : uint8_t { Open = 1, Update, Close };

// The only mode that PrintAtPostCursor accepts.
inline constexpr uint64_t kPrintAtCursorMode = 1;

struct PopupMenuItem {
  enum class State : uint8_t {
    Normal,
    PassedOver,  // Shown, but the selection skips it.
    Disabled,    // Not shown; its hot key still chooses it.
    ExitKey,     // Not shown; its hot key closes the menu in place of Esc.
  };
  using Callback = void (*)(uint64_t user_data, void* menu, uint16_t* index, void* reserved);

  static constexpr StringId kSeparator{0};
  static constexpr StringId kDisabledMark{1};

  StringId text{};
  uint16_t reserved = 0;
  KeyCombination key{};
  Callback callback = nullptr;
  uint64_t user_data = 0;
  State state = State::Normal;
};
static_assert(sizeof(PopupMenuItem) == 40 && offsetof(PopupMenuItem, callback) == 16);

struct TextEntryField {
  enum class Filter : uint8_t { None, Digits, Letters, LettersAndDigits, Caller };

  StringId prompt{};
  uint8_t max_length = 0;
  Filter filter = Filter::None;
  uint8_t masked = 0;
  char16_t* text = nullptr;  // Room for max_length characters and the terminator.
};
static_assert(sizeof(TextEntryField) == 16);

using TextEntryFilter = bool (*)(uint16_t field, char16_t character, const char16_t* text);

// Writable: the graphical setup puts its own dialogs into some slots while it runs.
struct PostManagerProtocol {
  static constexpr Guid kGuid{"8A91B1E1-56C7-4ADC-ABEB-1C2CA1729EFF"};

  Status (*RunPostAndBoot)();
  Status (*PrintPostMessage)(const char16_t* text);
  Status (*PrintAtPostCursor)(const char16_t* text, uint64_t mode);
  Status (*DrawGraphicText)(const char16_t* text, int64_t x, int64_t y, Placement placement,
                            uint32_t foreground, uint32_t background);
  Status (*PostMessageBox)(const char16_t* title, const char16_t* message, MessageBoxType type,
                           uint8_t* button);
  Status (*LeaveQuietBoot)();
  Status (*SetPostCursor)(uint64_t column, uint64_t row);
  Status (*GetPostCursor)(uint64_t* column, uint64_t* row);
  Status (*StartPostProgressBar)(uint64_t x, uint64_t y, uint64_t width, uint64_t height,
                                 uint64_t steps);
  Status (*StepPostProgressBar)();
  uint32_t (*QueryPostState)(uint64_t, uint64_t, uint64_t, uint64_t);
  Status (*TimedInfoBox)(const char16_t* title, const char16_t* message, uint64_t seconds,
                         efi::EventHandle* timer);
  Status (*SetPostTextAttribute)(uint8_t attribute);
  Status (*ShowPopupMenu)(efi::HiiHandle strings, StringId title, StringId legend,
                          PopupMenuItem* items, uint16_t count, uint16_t* index);
  Status (*ShowOptionMessageBox)(const char16_t* title, const char16_t* message,
                                 const char16_t* footer, uint32_t flags, MessageBoxType type,
                                 const StringId* labels, uint16_t label_count,
                                 const KeyCombination* accepted_keys, uint16_t key_count,
                                 uint8_t* button, KeyCombination* key);
  Status (*ShowProgressBox)(ProgressOperation operation, const char16_t* title,
                            const char16_t* message, const char16_t* footer, uint64_t percent,
                            void** box, KeyCombination* key);
  Status (*GetPostTextAttribute)(uint8_t* attribute);
  Status (*ShowTextEntryPopup)(efi::HiiHandle strings, StringId title, TextEntryField* fields,
                               uint16_t count, TextEntryFilter filter);
};
static_assert(sizeof(PostManagerProtocol) == 18 * sizeof(void*));

struct LogoInvalidateProtocol {
  static constexpr Guid kGuid{"73905351-EB4D-4637-A83B-D1BF6C1C48EB"};

  // Marks the boot-logo table as not displayed.
  Status (*InvalidateBootLogo)();
};
