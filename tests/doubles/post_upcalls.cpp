/*
 * Counts or records the post layer's upcalls in one shared object; a strong definition linked
 * beside these weak ones wins.
 */
#include "tests/doubles/post_upcalls.h"

#include "post/upcalls.h"

doubles::PostUpcalls& doubles::Post() {
  static PostUpcalls calls;
  return calls;
}

[[gnu::weak]] void post::upcall::SetGraphicsMode1024x768() {
  ++doubles::Post().graphics_mode_selections;
}

[[gnu::weak]] void post::upcall::RunItemAction(uint16_t key) {
  doubles::Post().item_actions.push_back(key);
}
