#pragma once

#include <cstdint>

#include "post/widgets/ui_object.h"

namespace post {

// Reports Activated for a click into its region, while the browser shows a page that is not modal.
class HotClickObject : public UiObject {
 public:
  // The bounds are part of it.
  struct Region {
    uint32_t left;
    uint32_t top;
    uint32_t right;
    uint32_t bottom;
    uint32_t value;
  };

  explicit HotClickObject(const Region& region) : region_(region) {}

  Handled OnAction(ActionRecord& action) override;

  const Region& region() const { return region_; }
  // The click that is being reported.
  const MouseAction& click() const { return click_; }

 private:
  Region region_;
  MouseAction click_;
};

}  // namespace post
