// The elements inside the row of a question: its prompt, its value and its live-value tiles.
#pragma once

#include "engine/ifr/accessors.h"
#include "frontend/elements/element_node.h"
#include "frontend/pages/question.h"

namespace frontend {

// Is grey or hidden whenever its row is.
class RowPart : public ElementData {
 public:
  explicit RowPart(Ref<Question> question) : question_(std::move(question)) {}

  ControlState GetConditionState() override;
  // What the part shows comes from the variable cache.
  virtual bool ShowsCachedValue() const { return false; }

 protected:
  Question& question() const { return *question_; }
  engine::ControlRecord& control() const { return question_->control; }
  bool IsReadOnly() const { return control().Has(engine::ControlFlags::ReadOnly); }

 private:
  Ref<Question> question_;
};

// A button for links, passwords and actions; otherwise a label.
class PromptItem final : public RowPart {
 public:
  using RowPart::RowPart;

  Value GetItemTexts() override { return question().prompt.Get(); }
  bool TakesInput() const override;
  bool WantsEvents() const override { return true; }
  void OnActivate(const ActionEvent& event) override;
  void OnLabelClicked() override;
};

class ValueItem : public RowPart {
 public:
  using RowPart::RowPart;

  Value GetItemTexts() override;
  OptionData BuildOptionTable() override;
  bool TakesInput() const override;
  bool WantsEvents() const override { return TakesInput(); }
  void OnActivate(const ActionEvent& event) override;
  bool ShowsCachedValue() const override { return control().type != engine::ControlType::Text; }
};

// The control knows a one-of by the position of its option.
class OneOfItem final : public ValueItem {
 public:
  using ValueItem::ValueItem;

  Value GetItemTexts() override;
  OptionData BuildOptionTable() override;
  void OnActivate(const ActionEvent& event) override;

 private:
  std::optional<size_t> FindOption(uint64_t value) const;
  size_t RepairValue();

  std::vector<engine::Option> options_;  // Those in the control's list.
};

class LiveValueTile final : public RowPart {
 public:
  LiveValueTile(Ref<Question> question, uint8_t level)
      : RowPart(std::move(question)), level_(level) {}

  Value GetItemTexts() override;

 private:
  uint8_t level_;
};

ValueKind NumericValueKind(const engine::ControlRecord& control);

}  // namespace frontend
