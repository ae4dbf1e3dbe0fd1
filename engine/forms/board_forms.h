// The forms of the board's own form set (kLinkedFormSetGuid) that the engine and the power-on flow
// know by their ids, as the board's forms number them.
#pragma once

#include "platform/contains.h"
#include "platform/efi/ifr.h"
#include "platform/protocols/guids.h"

namespace engine::board_form {

inline constexpr ifr::FormId kTopLevel = 10001;  // Its links are the tabs.
inline constexpr ifr::FormId kFavorites = 10003;
inline constexpr ifr::FormId kMain = 10004;
inline constexpr ifr::FormId kTuning = 10009;
inline constexpr ifr::FormId kAdvanced = 10010;
inline constexpr ifr::FormId kMonitor = 10013;
inline constexpr ifr::FormId kBoot = 10015;
inline constexpr ifr::FormId kTool = 10017;
inline constexpr ifr::FormId kExit = 10018;
inline constexpr ifr::FormId kSecondEntry = 10019;  // The reference board publishes no such form.

// The top pages: each has a link of its own on the root page.
inline constexpr ifr::FormId kTopPages[] = {kFavorites, kMain, kTuning, kAdvanced,
                                            kMonitor,   kBoot, kTool,   kExit};

// Whether a form of that form set is one of the top pages.
constexpr bool IsTopPage(const Guid& form_set, ifr::FormId form_id) {
  return form_set == kLinkedFormSetGuid && Contains(kTopPages, form_id);
}

}  // namespace engine::board_form
