/*
 * Walks the view tree from the desktop's root and gathers the text views a user could see, each
 * with its clip rectangle and window. ReadScreenTexts turns them into plain strings with their
 * middles, and ReadFocusedRow narrows those to the focused row. Visibility is judged at a text's
 * middle alone, so a partly covered text still counts.
 */
#include "tests/machine/screen_text.h"

#include <cstdlib>

#include "platform/format.h"
#include "platform/text.h"
#include "post/text/escapes.h"
#include "tests/firmware/console.h"
#include "toolkit/core/desktop.h"
#include "toolkit/core/input/focus_manager.h"
#include "toolkit/core/text/text_view.h"

namespace {

using toolkit::CView;

gfx::IntPoint MiddleOf(const CView& view) {
  return {view.GetScreenX() + view.GetWidth() / 2, view.GetScreenY() + view.GetHeight() / 2};
}

// Later siblings lie above earlier ones, so only those that follow the window can hide the point.
bool IsExposed(const CView& window, gfx::IntPoint point) {
  const CView& content = toolkit::GetDesktop().content_view();
  if (window.GetParent() != &content) return true;  // The tooltip.
  for (const CView* above = window.GetNextSibling(); above; above = above->GetNextSibling())
    if (above->IsVisible() && above->ContainsPoint(point.x, point.y)) return false;
  return true;
}

void Collect(CView& view, const CView& window, gfx::IntRect clip,
             std::vector<ShownTextView>& texts) {
  // Leaving here drops the whole subtree, so children of a hidden or fully transparent view are
  // not read either.
  if (!view.IsVisible() || view.GetOpacity() == 0) return;
  if (auto* label = view.GetDelegate() ? view.GetDelegate()->As<toolkit::CTextView>() : nullptr) {
    const gfx::IntPoint middle = MiddleOf(view);
    if (clip.Contains(middle.x, middle.y) && IsExposed(window, middle))
      texts.push_back({label, clip, &window});
  }
  // Narrowed only after the view's own text was tested, so the clip affects its children. It is
  // passed by value, which leaves siblings untouched.
  if (view.GetClipChildren()) clip = clip.Intersection(view.GetBounds());
  // Each direct child of the content view starts a new window; deeper views inherit theirs.
  const bool holds_windows = &view == &toolkit::GetDesktop().content_view();
  for (CView& child : view.Children()) Collect(child, holds_windows ? child : window, clip, texts);
}

}  // namespace

bool ScreenText::IsLevelWith(gfx::IntPoint point) const {
  // Middles at 300 and 311 are level, 300 and 312 are not.
  constexpr int kHalfRow = 11;
  return std::abs(middle.y - point.y) <= kHalfRow;
}

std::vector<ShownTextView> FindShownTextViews() {
  std::vector<ShownTextView> texts;
  if (!toolkit::IsDesktopOpen()) return texts;
  CView& root = toolkit::GetDesktop().root_view();
  Collect(root, root, root.GetBounds(), texts);
  return texts;
}

std::vector<ScreenText> ReadScreenTexts() {
  std::vector<ScreenText> texts;
  for (const ShownTextView& shown : FindShownTextViews()) {
    // As it is drawn: a text that is too long may lose its start to an ellipsis.
    const String text{Trim(post::StripColorEscapes(shown.label->LayOut().text))};
    if (!text.empty()) texts.push_back({text, MiddleOf(shown.label->view())});
  }
  return texts;
}

std::vector<ScreenText> ReadFocusedRow() {
  std::vector<ScreenText> texts = ReadScreenTexts();
  const CView* focused = toolkit::GetFocusManager().Query(toolkit::FocusQuery::Focused);
  // Without a focused view every text is erased and the row is empty.
  std::erase_if(texts,
                [&](auto& text) { return !focused || !text.IsLevelWith(MiddleOf(*focused)); });
  return texts;
}

std::string Describe(const std::vector<ScreenText>& texts) {
  std::string description = "\nThe screen shows:";
  for (const auto& [text, middle] : texts)
    description += Format("\n  %4d,%3d  %s", middle.x, middle.y, fake::ToUtf8(text));
  return description;
}
