// The row of a question or statement: prompt, live-value tiles and value, side by side.
#pragma once

#include "frontend/elements/element_node.h"
#include "frontend/pages/question.h"

namespace frontend {

class QuestionRow final : public ElementData {
 public:
  explicit QuestionRow(Ref<Question> question);

  // Null for a node that is something else.
  static QuestionRow* Of(const ElementNode& node);

  const Question& question() const { return *question_; }

  ControlState GetConditionState() override;
  bool WantsEvents() const override { return true; }
  // Shows the question's help while the focus is in the row.
  void OnFocus(bool gained) override;

  // Asks for an update of whatever may have changed, the prompt only `with_texts`.
  void RefreshRowStates(bool with_texts);

  // One second of the row's own refresh. True when updates are pending.
  bool CountDownRefresh();
  // Asks for an update when the row shows another value or condition than the engine has now,
  // whoever changed it. True when updates are pending.
  bool FollowEngine();

 private:
  // Runs out every `period` seconds; never with a period of 0.
  struct Countdown {
    bool Tick();

    int period = 0;
    int elapsed = 0;
  };

  size_t Position() const;
  bool RefreshValue();
  bool RefreshTiles();
  bool RefreshPeriodicAction();
  bool PollDriver();

  Ref<Question> question_;
  Countdown value_countdown_;
  Countdown tile_countdown_;
};

}  // namespace frontend
