/*
 * Checks when questions and options are shown, grey or hidden, and when the checks on input raise
 * a message. The forms are built as opcodes, with conditions as scopes around questions, and
 * published to the engine. Edits and access levels then change what the conditions see, and
 * EvaluateControlCondition, GetOptionList or one of the checks gives the outcome.
 */
#include "engine/expressions/conditions.h"

#include "engine/ifr/accessors.h"
#include "tests/engine/values_fixture.h"

namespace engine {
namespace {

using enum ConditionState;
using ifr::Op;
using test::Control;
using test::Ifr;
using ConditionsTest = test::ValuesTest;

// Each case puts its opcodes before a question of its own. A failed expression counts as false: a
// lone Not has no operand, so its scope hides nothing, yet the true grey-out inside still applies.
TEST_F(ConditionsTest, OnlyEnclosingConditionsCountAndHiddenWins) {
  const struct {
    const char* name;
    Ifr before;
    // How many condition scopes the opcodes leave open around the question; a closed sibling does
    // not count.
    int open_scopes;
    ConditionState state;
  } cases[] = {
      {"none", Ifr{}, 0, Shown},
      {"disabled", Ifr{}.Open(Op::DisableIf).Bool(true), 1, Hidden},
      {"grey in false", Ifr{}.SuppressIf().Bool(false).GrayOutIf().Bool(true), 2, Grayed},
      {"false in grey", Ifr{}.GrayOutIf().Bool(true).SuppressIf().Bool(false), 2, Grayed},
      {"grey in hidden", Ifr{}.SuppressIf().Bool(true).GrayOutIf().Bool(true), 2, Hidden},
      {"hidden in grey", Ifr{}.GrayOutIf().Bool(true).SuppressIf().Bool(true), 2, Hidden},
      {"closed sibling", Ifr{}.GrayOutIf().Bool(false).SuppressIf().Bool(true).Text(0).End(), 1,
       Shown},
      {"expression with its own scope", Ifr{}.SuppressIf().Open(Op::False).Add(Op::Not).End(), 1,
       Hidden},
      {"error is false", Ifr{}.SuppressIf().Bool(true).Bool(true), 1, Shown},
      {"grey in an error", Ifr{}.SuppressIf().Add(Op::Not).GrayOutIf().Bool(true), 2, Grayed},
  };
  Ifr forms = Begin();
  ifr::QuestionId id = 0;
  // The questions may share byte 0, since no condition here reads it. End closes the question
  // itself and then the open scopes, so that no condition reaches the next case.
  for (const auto& c : cases)
    forms.Append(c.before.Opcodes()).Numeric({++id, kBuffer, 0}).End(1 + c.open_scopes);
  Publish(forms);
  id = 0;
  for (const auto& c : cases) EXPECT_EQ(EvaluateControlCondition(Control(++id)), c.state) << c.name;
}

TEST_F(ConditionsTest, OptionsFollowTheCache) {
  // clang-format off
  Publish(Begin()
      .Checkbox({1, kBuffer, 0}).End()
      .OneOf({2, kBuffer, 1})
      .SuppressIf().EqIdVal(1, 1).Option(0, 5).End().Option(0, 6).End());
  // clang-format on
  EXPECT_EQ(GetOptionList(Control(2)).options.front().value, 5);
  // The first option is suppressed while question 1 is 1, so the list has to be worked out anew
  // after an edit.
  Edit(1, 1);
  EXPECT_EQ(GetOptionList(Control(2)).options.front().value, 6);
}

TEST_F(ConditionsTest, PasswordRuleReplacesTheConditions) {
  // The expression alone would give Grayed, so the two cases that expect Shown prove that the rule
  // takes its place.
  Publish(Begin().GrayOutIf().Bool(true).Numeric({1, kBuffer, 0}).End(2));
  const struct {
    AccessLevel level;
    PasswordRule rule;
    ConditionState state;
  } cases[] = {
      {AccessLevel::User, PasswordRule::HiddenForUser, Hidden},
      {AccessLevel::User, PasswordRule::GrayedForUser, Grayed},
      {AccessLevel::User, PasswordRule::AlwaysShown, Shown},
      {AccessLevel::Administrator, PasswordRule::HiddenForUser, Shown},
  };
  for (const auto& c : cases) {
    State().password_access_level = c.level;
    Control(1).password_rule = c.rule;
    EXPECT_EQ(EvaluateControlCondition(Control(1)), c.state);
  }
}

// The user's level opens setup only with questions of its own; all other questions are grey then.
TEST_F(ConditionsTest, TheUserLevelGetsOnlyTheQuestionsThatARuleGivesIt) {
  // clang-format off
  Publish(Begin()
      .Numeric({1, kBuffer, 0}).End()
      .Numeric({2, kBuffer, 1}).End()
      .SuppressIf().Bool(true).Numeric({3, kBuffer, 2}).End(2)
      .Ref(2, {4}));
  // clang-format on
  State().password_access_level = AccessLevel::User;
  // No question has a rule yet, so the user's level has nothing of its own to open setup for.
  EXPECT_FALSE(AccessLevelOpensSetup());

  Control(1).password_rule = PasswordRule::AlwaysShown;
  EXPECT_TRUE(AccessLevelOpensSetup());
  EXPECT_EQ(EvaluateControlCondition(Control(1)), Shown);
  EXPECT_EQ(EvaluateControlCondition(Control(2)), Grayed);
  // Hidden wins over the grey of a question without a rule.
  EXPECT_EQ(EvaluateControlCondition(Control(3)), Hidden);
  // The link has no rule either, but it stays usable, so the user can still reach the other form.
  EXPECT_EQ(EvaluateControlCondition(Control(4)), Shown);

  State().password_access_level = AccessLevel::Administrator;
  EXPECT_EQ(EvaluateControlCondition(Control(2)), Shown);
  // The administrator does not depend on any rule.
  Control(1).password_rule = PasswordRule::None;
  EXPECT_TRUE(AccessLevelOpensSetup());
}

TEST_F(ConditionsTest, ChecksSeeTheirOwnQuestionAndShowTheirMessage) {
  RecordMessageBoxes();
  // clang-format off
  Publish(Begin()
      .Numeric({1, kBuffer, 0}).InconsistentIf(2).Add(Op::This).Uint64(9).Add(Op::GreaterThan)
      .End(2).End()
      .Form(2)
      .StringField({2, kBuffer, 2}, 0, 6).NoSubmitIf(3).Add(Op::This).Add(Op::Length).Uint64(2)
      .Add(Op::LessThan).End(2), {u"Too large", u"Too short"});
  // clang-format on
  const PageRecord& page = *GetPageRecord(Control(1).page);
  // The limits themselves must pass: 9 is not greater than 9, and two characters are not less than
  // 2.
  Edit(1, 9);
  // Two UTF-16 characters in one number, the first in the low half: "ab" in memory. The edit to a
  // lone 'a' below leaves the upper half zero, which ends the text after one character.
  Edit(2, u'a' | u'b' << 16);
  EXPECT_FALSE(CheckInconsistentIf(page));
  EXPECT_FALSE(CheckNoSubmitIf());

  Edit(1, 10);
  Edit(2, u'a');
  EXPECT_TRUE(CheckInconsistentIf(page));
  EXPECT_TRUE(CheckNoSubmitIf());
  // The boxes are in the order of the calls, and the two accepted inputs before have added none.
  EXPECT_EQ(boxes, (std::vector<Box>{{u"Inconsistency error", u"Too large"},
                                     {u"Submit error", u"Too short"}}));
}

}  // namespace
}  // namespace engine
