// Moving between the pages of the advanced frame: tabs, links, and the way back.
#pragma once

#include "engine/forms/records.h"
#include "frontend/pages/question.h"

namespace frontend {

class SetupPage;

// Gives a newly built frame its tabs. No page is current yet.
void StartNavigation();

// kNoPage, and null, while there is none.
engine::PageIndex CurrentPage();
SetupPage* CurrentSetupPage();

// Before the frame is first shown: the first page becomes the current one, unbuilt, so that the
// frame's focus goes to its tab and no other page is built on the way. OpenFirstPage shows it.
void SelectFirstPage();
void OpenFirstPage();
// Shows the page under its tab, focused on the row that had the focus last. Nothing for a page
// that cannot be shown.
void GoToSetupPage(engine::PageIndex index);
// Shows the question's own page, scrolled to the question and focused on it.
void GoToQuestion(const engine::ControlRecord& control);
// Brings the current page wholly up to date, its run-time lists included.
void ReopenCurrentPage();

// Each opens the parent page. On a top page, LeavePage (Esc) asks whether to leave setup, and
// GoBack (a driver's request) whether to go to the front page.
void LeavePage();
void GoBack();

// The forms have changed: every page is built anew when it is next shown.
void RebindSetupPages();

void RememberRow(const RowIdentity& row, size_t position = 0);
void FocusCurrentPage();

// The titles from the tab down to the page, joined by backslashes.
String BuildPagePathText(engine::PageIndex index);

}  // namespace frontend
