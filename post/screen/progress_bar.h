#pragma once

#include <cstdint>

#include "platform/base.h"

namespace post {

// The bar that drivers advance below the quiet-boot logo. It is drawn only during quiet boot.
class PostProgressBar {
 public:
  // In pixels.
  struct Area {
    uint64_t x = 0;
    uint64_t y = 0;
    uint64_t width = 0;
    uint64_t height = 0;
  };

  // Narrows the bar to a whole number of steps. The progress made so far is kept.
  Status Start(Area area, uint64_t steps);
  // Unsupported before the start. Steps past the end draw nothing.
  Status Step();

  bool started() const { return started_; }

 private:
  void Draw() const;

  Area area_;
  uint64_t step_width_ = 0;
  uint64_t progress_ = 0;
  bool started_ = false;
};

PostProgressBar& ProgressBar();

}  // namespace post
