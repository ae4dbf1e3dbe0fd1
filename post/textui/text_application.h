// The text-mode page browser: one page for each page of the forms model, the hot keys and the
// clickable regions of the screen.
#pragma once

#include <memory>
#include <span>
#include <vector>

#include "engine/forms/records.h"
#include "post/textui/ui_page.h"
#include "post/widgets/hot_click_object.h"
#include "post/widgets/hot_key_object.h"

namespace post {

// A key of the setup's hot-key table and what it does.
struct TextHotKey {
  KeyCombination key;
  void (*handler)();
};

class TextApplication : public UiObject {
 public:
  TextApplication();
  ~TextApplication() override;

  // One page for each page of the model, then the hot keys and regions.
  Status Bind(std::span<const TextHotKey> hot_keys);
  // A page without an HII handle keeps its slot empty, and so does one that cannot be built.
  Status AddPage(const engine::PageRecord& page);

  Handled OnAction(ActionRecord& action) override;

  // Paints the current page and feeds it input until an exit is asked for.
  Status Run();
  // One turn of Run: an action, if one comes, and the painting it causes.
  void RunOnce();

  UiPage* CurrentPage() const;
  UiPage* Page(engine::PageIndex index) const;
  engine::PageIndex current_page() const;
  void SetCurrentPage(engine::PageIndex page);
  size_t page_count() const { return pages_.size(); }

  // For the frames' notices.
  void GoToPage(engine::PageIndex page, ifr::QuestionId focus);
  void JumpToTab(engine::PageIndex page);
  // The first of the pages that the browser has; when none is, the first tab.
  void ShowFirstPageOf(std::span<const engine::PageIndex> pages);
  bool IsHotKey(const ActionRecord& action) const;
  // The forms have changed: the pages are built again before the next turn. Should the shown page
  // be gone then, the first of `way_up` that is still there is shown, else the first tab.
  void RequestRebuild(std::vector<engine::PageIndex> way_up) {
    rebuild_ = true;
    way_up_ = std::move(way_up);
  }
  InputActionSource& input() { return input_; }

 private:
  Status BuildPages();
  void OpenFirstTab();
  void BindHotClicks();
  // The clickable regions of each screen size, in this order.
  enum class Region : size_t { MainArea, Help, KeyLegend };
  // The lines of the key legend, counted from its first row.
  enum class LegendLine : uint32_t {
    GeneralHelp = 4,
    PreviousValues,
    OptimizedDefaults,
    SaveAndExit,
    Leave,
  };
  void OnHotClick(Region region, const HotClickObject& clicked);
  void OnLegendLine(LegendLine line);

  InputActionSource input_;
  std::vector<std::unique_ptr<UiPage>> pages_;
  std::vector<TextHotKey> hot_key_table_;
  std::vector<std::unique_ptr<HotKeyObject>> hot_keys_;
  std::vector<std::unique_ptr<HotClickObject>> hot_clicks_;
  bool rebuild_ = false;
  std::vector<engine::PageIndex> way_up_;
};

// The browser that runs, if one does.
TextApplication* RunningTextApplication();

}  // namespace post
