// Positions in the variable list that have a fixed meaning.
#pragma once

#include <cstdint>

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
inline constexpr VariableIndex kDynamicPageCount = 18;
inline constexpr VariableIndex kDriverOptionCount = 22;
inline constexpr VariableIndex kDriverOrder = 23;
inline constexpr VariableIndex kDriverOptionScratch = 24;
inline constexpr VariableIndex kDeleteDriverOption = 25;

}  // namespace variable
}  // namespace engine
