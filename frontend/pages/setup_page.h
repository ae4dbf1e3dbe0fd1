// The element tree of one of the engine's pages.
#pragma once

#include "engine/forms/records.h"
#include "frontend/elements/element_node.h"
#include "frontend/pages/question_row.h"

namespace frontend {

class SetupPage final : public ElementData {
 public:
  explicit SetupPage(engine::PageIndex index) : index_(index) {}

  // The page's node in the page area, which is made, hidden and without rows, when it is missing.
  static SetupPage& Get(engine::PageIndex index);
  // Null when the page has no node.
  static SetupPage* Find(engine::PageIndex index);

  engine::PageIndex index() const { return index_; }

  // Gets the rows ready for a visit. Those of run-time lists may be other ones than last time.
  void PrepareRows();
  // Has the next visit build them anew.
  void DropRows();

  // The nodes of the question rows, held so that a driver's doings cannot free them meanwhile.
  std::vector<Ref<ElementNode>> Rows() const;

  // The control of that row if it can take the focus, else of the nearest row that can, else the
  // first control that can. May be null.
  ElementNode* FindFocusTarget(const std::optional<RowPlace>& place) const;

  // Whether a list of the page stands for another number of items than its rows were built for.
  bool ListsHaveChanged() const;

 private:
  void BuildRows(const engine::PageRecord& page);
  std::vector<uint16_t> CountListItems() const;

  engine::PageIndex index_;
  std::vector<uint16_t> list_counts_;  // As the rows were built.
};

}  // namespace frontend
