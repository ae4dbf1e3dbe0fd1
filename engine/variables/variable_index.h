// Positions in the variable list that have a fixed meaning.
#pragma once

#include <cstdint>
#include <span>

namespace engine {

using VariableIndex = uint32_t;

// The variable of a question whose store its form set does not declare, or does not reach to the
// question: no array has an entry there.
inline constexpr VariableIndex kNoVariable = UINT32_MAX;

namespace variable {

inline constexpr VariableIndex kSetup = 0;
inline constexpr VariableIndex kLanguage = 1;
inline constexpr VariableIndex kBootTimeout = 2;
inline constexpr VariableIndex kUserDefaults = 3;
inline constexpr VariableIndex kDynamicPages = 4;
inline constexpr VariableIndex kEngine = 5;  // The setup passwords and the quiet-boot switch.
inline constexpr VariableIndex kDriveSecurity = 6;
inline constexpr VariableIndex kBootOrder = 7;
inline constexpr VariableIndex kLegacyDevOrder = 8;
inline constexpr VariableIndex kDeleteBootOption = 9;
inline constexpr VariableIndex kBootOptionScratch = 10;
inline constexpr VariableIndex kBootOptionCount = 11;
inline constexpr VariableIndex kBootNowCount = 12;
inline constexpr VariableIndex kLegacyGroupScratch = 13;
inline constexpr VariableIndex kLegacyDeviceCount = 15;  // Of the legacy group being edited.
inline constexpr VariableIndex kResetDue = 17;
inline constexpr VariableIndex kDynamicPageCount = 18;
inline constexpr VariableIndex kSystemAccess = 19;
inline constexpr VariableIndex kExitItems = 20;
inline constexpr VariableIndex kDriverOptionCount = 22;
inline constexpr VariableIndex kDriverOrder = 23;
inline constexpr VariableIndex kDriverOptionScratch = 24;
inline constexpr VariableIndex kDeleteDriverOption = 25;
inline constexpr VariableIndex kLastBookkeeping = 30;
// Spare positions that the prebuilt model keeps for UEFI variables.
inline constexpr VariableIndex kFirstEfiSpare = 47;
inline constexpr VariableIndex kLastEfiSpare = 54;

// A run of fixed positions that share a class, both ends included.
struct IndexRange {
  VariableIndex first, last;
};

constexpr bool InRanges(std::span<const IndexRange> ranges, VariableIndex index) {
  for (const IndexRange& range : ranges)
    if (index >= range.first && index <= range.last) return true;
  return false;
}

// Read and written as UEFI variables, whatever the forms declare.
inline constexpr IndexRange kPlainEfiVariables[] = {
    {kLanguage, kLegacyDeviceCount},
    {kDriverOptionCount, kDeleteDriverOption},
    {kFirstEfiSpare, kLastEfiSpare},
};

// Writes to these are the engine's own notes, not edits by the user.
inline constexpr IndexRange kBookkeepingVariables[] = {
    {kDynamicPages, kDynamicPages},
    {kDeleteBootOption, kLegacyDeviceCount},
    {kResetDue, kExitItems},
    {kDriverOptionCount, kDriverOptionCount},
    {kDriverOptionScratch, kLastBookkeeping},
};

}  // namespace variable
}  // namespace engine
