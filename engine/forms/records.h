// The records of the forms model: pages, their controls, variables and form sets.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/ifr/ifr_buffer.h"
#include "engine/ifr/opcode.h"
#include "engine/variables/variable_index.h"
#include "platform/base.h"

namespace engine {

// A position in the model's pages.
using PageIndex = uint16_t;
inline constexpr PageIndex kRootPage = 0;
inline constexpr PageIndex kNoPage = 0xFFFF;

enum class ControlType : uint16_t {
  None = 0,  // LOCKED and MODAL_TAG
  Link = 1,
  Prompt = 2,  // prebuilt model only
  Text = 3,
  Date = 4,
  Time = 5,
  OneOf = 6,
  Subtitle = 8,
  InconsistentIf = 9,
  Checkbox = 10,
  Numeric = 11,
  Password = 13,
  PageTabs = 14,  // prebuilt model only
  OrderedList = 15,
  String = 19,
  NoSubmitIf = 22,
  Action = 27,
  ResetButton = 28,
  Rule = 29,
  PageLink = 30,  // prebuilt model only
  CheckboxToggle = 31,
};

enum class ControlFlags : uint32_t {
  None = 0,
  Built = 0x01,
  ResetRequired = 0x08,
  ReadOnly = 0x10,
  Interactive = 0x20,
  DefaultByExpression = 0x40,
  RefreshByEvent = 0x10000,
  HasExpressions = 0x20000,  // READ, WRITE or MAP, on a FORM_MAP page
};
DEFINE_FLAG_OPERATORS(ControlFlags);

// What a user who gave only the lower-level password gets. Set by the prebuilt model only.
enum class PasswordRule : uint8_t { None, AlwaysShown, GrayedForUser, HiddenForUser };

// The offset that a question without storage declares. No store reaches that far.
inline constexpr uint16_t kNoStorageOffset = 0xFFFF;

// The value of one DEFAULT opcode.
struct DefaultEntry {
  uint16_t default_id = 0;
  ByteVector value;

  bool operator==(const DefaultEntry&) const = default;
};

// One statement or question of a page. Records may be copied; a copy shares the IFR bytes.
struct ControlRecord {
  static constexpr uint8_t kRefreshTicksPerSecond = 5;

  bool Has(ControlFlags flag) const { return HasFlag(flags, flag); }
  bool interactive() const { return Has(ControlFlags::Interactive); }
  // The size of each default value; 0 when the question has no default.
  size_t value_width() const { return standard_default.size(); }

  efi::HiiHandle hii_handle = nullptr;  // null once its forms are withdrawn
  VariableIndex variable = 0;
  uint32_t scratch_offset = 0;      // where the cache keeps a value that has no storage
  ifr::QuestionId question_id = 0;  // the default id of a reset button, the id of a rule
  ControlType type = ControlType::None;
  ControlFlags flags = ControlFlags::None;
  PasswordRule password_rule = PasswordRule::None;
  uint8_t refresh_interval = 0;  // in ticks

  PageIndex page = kRootPage;
  PageIndex destination = kNoPage;  // of a link
  ifr::QuestionId destination_question = 0;

  StringId prompt{};
  StringId help{};
  StringId device_path{};  // of its VARSTORE_DEVICE

  // The opcodes inside the scopes of the page's earlier questions. With `second_key` it is the
  // identity of the control's row.
  uint16_t ordinal = 0;
  uint16_t second_key = 0;

  Opcode opcode;     // none for InconsistentIf and NoSubmitIf
  Opcode condition;  // the outermost condition around it, if any; the expression of a rule
  IfrBuffer ifr;     // what both point into

  // Both as wide as the widest default. One that the forms do not declare holds zeros.
  ByteVector manufacturing_default;
  ByteVector standard_default;
  bool declares_manufacturing_default = false;
  bool declares_standard_default = false;
  std::vector<DefaultEntry> defaults;
};

enum class PageFlags : uint32_t {
  None = 0,
  NotInMenu = 0x01,
  Modal = 0x10,
  DriverTopPage = 0x20,  // the first form of a form set that was added at run time
  StandardFormMap = 0x40,
};
DEFINE_FLAG_OPERATORS(PageFlags);

// One form.
struct PageRecord {
  bool Has(PageFlags flag) const { return HasFlag(flags, flag); }

  efi::HiiHandle hii_handle = nullptr;  // null when no driver publishes the form (any more)
  uint16_t form_set = 0;                // a position in the model's form sets
  ifr::FormId form_id = 0;
  StringId title{};
  PageIndex id = kRootPage;  // its own position
  PageIndex parent = kRootPage;
  PageFlags flags = PageFlags::None;
  bool placeholder = false;  // just removed, and kept for the same form of an update
  std::vector<ControlRecord> controls;
};

// Without Efi or NameValue, a variable is a driver's buffer store.
enum class VariableKind : uint32_t {
  Buffer = 0,
  ReadOnly = 0x02,
  CacheOnly = 0x04,
  Efi = 0x1000,
  NameValue = 0x2000,
};
DEFINE_FLAG_OPERATORS(VariableKind);

// One variable store.
struct VariableRecord {
  bool Is(VariableKind flag) const { return HasFlag(kind, flag); }

  Guid guid{};
  String name;
  uint32_t attributes = 0;  // 0 stands for non-volatile, boot-service and runtime access
  uint32_t key = 0;         // the form set's varstore id, or an engine key in the prebuilt model
  VariableKind kind = VariableKind::Buffer;
  StringId name_string{};
  efi::HiiHandle hii_handle = nullptr;  // of the form set that declared it
  uint16_t size = 0;
};

struct FormSetRecord {
  Guid guid{};
  uint16_t form_class = 0;
  uint16_t subclass = 0;

  bool operator==(const FormSetRecord&) const = default;
};

enum class SpecialFlags : uint8_t {
  None = 0,
  KindApplies = 0x01,
  BootFirmwareFile = 0x02,  // the file whose name is the record's GUID
  BootFilePaths = 0x04,
  CallDriverFirst = 0x08,  // before the list is expanded
};
DEFINE_FLAG_OPERATORS(SpecialFlags);

enum class SpecialKind : uint32_t {
  None = 0,
  BootNow = 1,
  ExitItem = 2,
  DynamicPages = 3,
  Language = 5,
  LegacyGroups = 7,
  DriveSecurity = 8,
  DriverFormSets = 14,
  DriverHealthDrivers = 16,
  DriverHealthControllers = 17,
  DriverOptions = 18,
};

// What a control stands for when its condition tests a variable of this GUID.
struct SpecialRecord {
  bool Has(SpecialFlags flag) const { return HasFlag(flags, flag); }

  Guid guid{};
  String file_paths;  // separated by "|"
  SpecialFlags flags = SpecialFlags::None;
  SpecialKind kind = SpecialKind::None;
};

}  // namespace engine
