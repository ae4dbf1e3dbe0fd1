// What the doubles of the post layer's upcalls have seen.
#pragma once

#include <cstdint>
#include <vector>

namespace doubles {

struct PostUpcalls {
  int graphics_mode_selections = 0;
  std::vector<uint16_t> item_actions;
};

PostUpcalls& Post();

}  // namespace doubles
