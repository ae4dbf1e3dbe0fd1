#pragma once

#include <array>
#include <memory>

#include "engine/forms/records.h"
#include "post/textui/ui_frame.h"

namespace post {

class TextApplication;

// One setup page of the text-mode browser: its six frames, with Esc going back along the history.
class UiPage : public UiObject {
 public:
  UiPage(TextApplication& application, engine::PageIndex index);

  // Builds the frames; the last frame's status.
  Status Bind(const engine::PageRecord& page);
  Status Paint() override;
  Handled OnAction(ActionRecord& action) override;

  UiFrame* Frame(FrameKind kind) const;
  UiFrame& main_frame() const { return *Frame(FrameKind::Main); }
  // Whether any control of the page is in the middle of an edit.
  bool HasOpenPopup() const;

  void SetFrameText(FrameKind kind, efi::HiiHandle handle, StringId id);
  void UpdatePageHelp();
  Status GoBackFromPage();
  // The key legend's last line: leaves a top page, as Esc leaves a sub-page.
  Status LegendEscape();

  engine::PageIndex index() const { return index_; }

 private:
  const engine::PageRecord* Record() const;
  Status ApplyPackageChanges();

  TextApplication& application_;
  engine::PageIndex index_;
  std::array<std::unique_ptr<UiFrame>, kFramesPerPage> frames_;
};

}  // namespace post
