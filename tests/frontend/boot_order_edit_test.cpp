// A boot order rearranged by dragging the rows that are shown.

#include "frontend/screens/boot_order_edit.h"

#include "tests/support/gtest.h"

namespace frontend {
namespace {

struct DropCase {
  const char* name;
  BootOrder order;
  BootOrder shown;  // In the sequence that the user dropped them in.
  BootOrder expected;
};

TEST(BootOrderEdit, OnlyTheShownOptionsMoveAndOnlyAmongTheirOwnPlaces) {
  const DropCase cases[] = {
      {"all shown", {1, 2, 3}, {3, 1, 2}, {3, 1, 2}},
      {"hidden first", {9, 1, 2}, {2, 1}, {9, 2, 1}},
      {"hidden between", {1, 9, 2, 3}, {3, 2, 1}, {3, 9, 2, 1}},
      {"more than ten",
       {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11},
       {11, 0},
       {11, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 0}},
      {"a row of no option is dropped", {1, 2}, {0xFFFF, 2, 1}, {2, 1}},
      {"a row twice counts once", {1, 2, 3}, {3, 3, 1}, {3, 2, 1}},
      {"nothing shown", {4, 5}, {}, {4, 5}},
  };
  for (const DropCase& test : cases) {
    EXPECT_EQ(ReorderShownOptions(test.order, test.shown), test.expected) << test.name;
  }
}

}  // namespace
}  // namespace frontend
