// The forms of the board's own form set that the front end knows by their ids.
#pragma once

#include "engine/forms/records.h"

namespace frontend {

namespace form {

inline constexpr ifr::FormId kTopLevel = 10001;  // Its links are the tabs.
inline constexpr ifr::FormId kFavorites = 10003;
inline constexpr ifr::FormId kFirstShown = 10004;
inline constexpr ifr::FormId kNeverShown = 10005;
inline constexpr ifr::FormId kTuning = 10009;
inline constexpr ifr::FormId kMonitor = 10013;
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
