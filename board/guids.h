// The names of the board's own variables and firmware files.
#pragma once

#include "platform/base.h"

namespace board {

inline constexpr Guid kBoardGuid{"6D2F9B14-7A3C-4E85-9C60-B1E84F5A27D3"};

// board/volume.cmake packs the files under these names.
inline constexpr Guid kSetupDriverFileGuid{"A4C1E07B-52D9-4F36-8B1A-93E6D0F74C28"};
inline constexpr Guid kSignOnFileGuid{"3B97D5E2-61AF-4C08-B4D3-7E20C9A815F6"};
inline constexpr Guid kTextFontFileGuid{"C58E2A90-4D17-4B6F-A2C5-08F3B7D1E964"};
inline constexpr Guid kFormsFileGuid{"17F4B6C3-E8A2-4D59-9F07-5AC1D3E82B40"};
inline constexpr Guid kFactoryVariablesFileGuid{"E92D70A5-3C6B-48F1-85BE-D4A6197C0F32"};

}  // namespace board
