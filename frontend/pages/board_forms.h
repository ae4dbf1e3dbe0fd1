// The forms of the board's own form set that the front end knows by their ids.
#pragma once

#include "engine/forms/board_forms.h"
#include "engine/forms/records.h"

namespace frontend {

namespace form {

using engine::board_form::kFavorites;
using engine::board_form::kMonitor;
using engine::board_form::kTopLevel;  // Its links are the tabs.
using engine::board_form::kTuning;
inline constexpr ifr::FormId kFirstShown = engine::board_form::kMain;
inline constexpr ifr::FormId kNeverShown = 10005;
inline constexpr ifr::FormId kDenseInformation = 10075;
inline constexpr ifr::FormId kMemoryTimings = 10394;

}  // namespace form

// Null when the board publishes no such form.
const engine::PageRecord* FindPageRecordById(ifr::FormId form_id);

// The page's form id if it is one of the board's, else 0: other drivers may use the same ids.
ifr::FormId BoardFormId(const engine::PageRecord& page);

// False for a withdrawn page and for those that are never shown by themselves.
bool CanShowPage(const engine::PageRecord& page);

// Null for a top page.
const engine::PageRecord* ParentPage(const engine::PageRecord& page);

// The page's top page, the pages between, and the page itself.
std::vector<const engine::PageRecord*> PagePath(const engine::PageRecord& page);

// Whether the page has a tab.
bool IsMenuEntry(const engine::PageRecord& page);

String PageTitle(const engine::PageRecord& page);

}  // namespace frontend
