// The layout of SetupData, the prebuilt forms model in the driver's firmware file.
// tools/setup_data.py writes it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/forms/records.h"

namespace engine::setup_data {

// Opens the data of the freeform section; the blob follows.
inline constexpr Guid kSectionGuid{"FE612B72-203C-47B1-8560-A66D946EB371"};

inline constexpr size_t kNameLength = 40;
inline constexpr size_t kControlAlignment = 8;

#pragma pack(push, 1)

// The offsets count from the start of the blob. A list is a 32-bit count and as many 32-bit
// offsets, which count from the list's own start; those of the page list, from the blob's.
struct Header {
  uint8_t unused[20];
  Guid form_set;
  uint32_t unused_too;
  uint32_t global_record;
  uint32_t page_list;
  uint32_t control_area;
  uint32_t variable_list;
  uint32_t package_lengths;
  uint32_t special_list;  // also the end of the package lengths
  uint32_t form_set_list;
};
static_assert(sizeof(Header) == 68);

struct Global {
  uint8_t unused[8];
  StringId setup_title;
  StringId version_line;
};
static_assert(sizeof(Global) == 12);

// One for each form set but the first: the length of its package when the model was built.
struct PackageLength {
  uint32_t length;
  uint32_t unused;
};
static_assert(sizeof(PackageLength) == 8);

// Followed by the 32-bit offsets of its controls in the control area.
struct Page {
  uint64_t hii_handle;
  uint16_t form_set;
  ifr::FormId form_id;
  uint16_t reserved;
  StringId title;
  PageIndex id;
  PageIndex parent;
  PageFlags flags;
  uint32_t reserved_too;
  uint32_t control_count;
};
static_assert(sizeof(Page) == 32);

// Followed by the manufacturing default, the standard default and the default entries, each of
// them a 16-bit default id and a value.
struct Control {
  // Two fields share the word with the ControlFlags.
  static constexpr uint32_t kPasswordRuleMask = 0x0006;
  static constexpr int kPasswordRuleShift = 1;
  static constexpr uint32_t kRefreshMask = 0xFF00;
  static constexpr int kRefreshShift = 8;

  uint64_t hii_handle;
  VariableIndex variable;
  ifr::QuestionId question_id;
  StringId device_path;
  uint8_t default_count;
  uint8_t reserved;
  ifr::QuestionId destination_question;
  ControlType type;
  PageIndex page;
  PageIndex destination;
  uint16_t reserved_26;
  uint32_t flags;
  StringId help;
  uint16_t second_key;
  uint16_t ordinal;
  uint16_t reserved_38;
  uint64_t opcode;    // its offset in the forms package; 0 for none
  int64_t condition;  // its distance from the opcode; 0 for none
  uint16_t value_width;
  uint16_t stored_width;
  StringId prompt;
  uint16_t reserved_62;
};
static_assert(sizeof(Control) == 64 && offsetof(Control, flags) == 28 &&
              offsetof(Control, opcode) == 40);

struct Variable {
  Guid guid;
  char16_t name[kNameLength];
  uint32_t attributes;
  uint32_t key;
  VariableKind kind;
  StringId name_string;
  uint16_t reserved;
  uint64_t hii_handle;
  uint16_t size;
  uint8_t padding[6];
};
static_assert(sizeof(Variable) == 128 && offsetof(Variable, hii_handle) == 112);

struct FormSet {
  Guid guid;
  uint16_t form_class;
  uint16_t subclass;
};
static_assert(sizeof(FormSet) == 20);

struct Special {
  Guid guid;
  char16_t file_paths[kNameLength];
  SpecialFlags flags;
  uint8_t padding[3];
  SpecialKind kind;
};
static_assert(sizeof(Special) == 104);

#pragma pack(pop)

}  // namespace engine::setup_data
