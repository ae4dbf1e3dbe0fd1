#include "frontend/elements/element_node.h"

#include <algorithm>

#include "frontend/elements/attribute_list.h"
#include "frontend/elements/control_factory.h"
#include "frontend/elements/element_events.h"
#include "frontend/elements/window.h"
#include "toolkit/core/desktop.h"
#include "toolkit/core/loop/application.h"

namespace frontend {

ElementNode::ElementNode(ElementType type, StyleKey style, std::unique_ptr<ElementData> data,
                         ValueKind value_kind)
    : type_(type), style_(style), data_(std::move(data)), value_kind_(value_kind) {
  data_->node_ = this;
}

ElementNode::~ElementNode() {
  ReleaseNodeControls();
  RemoveChildNodes();
}

toolkit::CView* ElementNode::view() const { return control_ ? &control_->view() : nullptr; }

bool ElementNode::IsWithin(const ElementNode& ancestor) const {
  return this == &ancestor || (parent_ && parent_->IsWithin(ancestor));
}

ElementNode& ElementNode::AppendChildNode(Ref<ElementNode> child) {
  child->parent_ = this;
  return *children_.emplace_back(std::move(child));
}

void ElementNode::RemoveChildNode(ElementNode& child) {
  child.ReleaseNodeControls();
  child.parent_ = nullptr;
  std::erase(children_, &child);
}

void ElementNode::RemoveChildNodes() {
  while (!children_.empty()) RemoveChildNode(*children_.back());
}

ElementNode* ElementNode::FindNodeByKey(StyleKey style) const {
  for (const Ref<ElementNode>& child : children_) {
    if (child->style_ == style) return child.get();
    if (ElementNode* found = child->FindNodeByKey(style)) return found;
  }
  return nullptr;
}

bool ElementNode::CanTakeFocus() const {
  return control_ && view()->IsFocusable() && state_ == ControlState::Normal && IsReachable();
}

ElementNode* ElementNode::FindFocusableNode() {
  if (!control_ || state_ == ControlState::Hidden) return nullptr;
  if (CanTakeFocus()) return this;
  for (const Ref<ElementNode>& child : children_) {
    if (ElementNode* found = child->FindFocusableNode()) return found;
  }
  return nullptr;
}

void ElementNode::RequestUpdate(UpdateState update) { pending_ = std::max(pending_, update); }

void ElementNode::RequestTreeUpdate(UpdateState update) {
  RequestUpdate(update);
  for (const Ref<ElementNode>& child : children_) child->RequestTreeUpdate(update);
}

void ElementNode::MarkNodeTreeForUpdate() { RequestTreeUpdate(UpdateState::Fill); }

void ElementNode::Refresh(UpdateState update) {
  RequestTreeUpdate(update);
  RefreshNodeTree();
}

void ElementNode::RefreshNodeTree() {
  if (parent_ && !parent_->control_) return;
  CreateNodeControls();
  PerformUpdates();
}

void ElementNode::CreateNodeControls() {
  if (pending_ == UpdateState::Rebuild && control_) {
    // The pointer may rest on a control that is about to go: what comes in its place is entered
    // afresh by the next move.
    toolkit::GetApplication().BroadcastPointerReset();
    ReleaseNodeControls();
  }
  if (control_) return;

  toolkit::CView* parent_view =
      parent_ ? parent_->control_->GetContentView() : &toolkit::GetDesktop().content_view();
  if (!parent_view) return;
  control_ = CreateElementControl(type_, *parent_view);
  if (control_) BindNodeControl();
}

void ElementNode::BindNodeControl() {
  control_->SetActionId(this);
  control_->ApplyAttributes(BuildAttributeList(style_.rows(), overrides_));
  if (!parent_ || data_->WantsEvents()) control_->SetActionCallback(OnElementEvent);
  control_->SetFocusable(data_->TakesInput());
}

// The data may run a driver or a dialog, and so change the tree, at any of these steps.
void ElementNode::PerformUpdates() {
  const Ref<ElementNode> keep_alive{this};
  if (!control_) return;

  const UpdateState update = std::exchange(pending_, UpdateState::None);
  if (update >= UpdateState::Fill) UpdateNodeOptions();
  if (update >= UpdateState::Value) UpdateNodeValue();
  if (update >= UpdateState::Condition) UpdateNodeCondition();
  if (state_ == ControlState::Hidden) return;

  // A container places its children as they come, so a new control has to follow its siblings.
  // Its layout runs once for all of them, when they have their controls and their texts.
  // The loops go by index, since any child's step may add to the list or drop the control.
  const toolkit::CView::LayoutBatch batch{control_->GetContentView()};
  // NOLINTBEGIN(modernize-loop-convert)
  for (size_t i = 0; i < children_.size() && control_; ++i) children_[i]->CreateNodeControls();
  for (size_t i = 0; i < children_.size(); ++i) children_[i]->PerformUpdates();
  // NOLINTEND(modernize-loop-convert)
}

void ElementNode::UpdateNodeOptions() {
  OptionData options = data_->BuildOptionTable();
  if (!control_ || std::holds_alternative<std::monostate>(options)) return;
  control_->SetValueKind(value_kind_);
  control_->SetOptionTable(std::move(options));
  shown_value_ = {};
}

void ElementNode::UpdateNodeValue() {
  if (value_kind_ == ValueKind::None) return;
  Value value = data_->GetItemTexts();
  // A control that the user can change may show something else than what it was last given.
  const bool is_read_only = type_ == ElementType::Label || type_ == ElementType::Button;
  if (!control_ || (is_read_only && value == shown_value_)) return;

  if (value_kind_ != ValueKind::Password) shown_value_ = value;
  control_->SetValueKind(value_kind_);
  control_->SetData(std::move(value));
}

void ElementNode::UpdateNodeCondition() {
  SetState(hidden_ ? ControlState::Hidden : data_->GetConditionState());
}

void ElementNode::SetState(ControlState state) {
  const bool was_hidden = std::exchange(state_, state) == ControlState::Hidden;
  if (!control_) return;
  control_->SetState(state);
  if (was_hidden != (state == ControlState::Hidden)) {
    RegisterFocusables();
  } else if (view()->IsFocusable() && IsInShownWindow(*this)) {
    RegisterFocusable(IsReachable());
  }
}

void ElementNode::SetHidden(bool hidden) {
  if (std::exchange(hidden_, hidden) == hidden) return;
  if (hidden) {
    SetState(ControlState::Hidden);
  } else {
    RequestUpdate(UpdateState::Condition);
  }
}

void ElementNode::SetAttribute(const toolkit::Attribute& attribute) {
  std::erase_if(overrides_, [&](const auto& old) { return old.id() == attribute.id(); });
  overrides_.push_back(attribute);
  if (control_) control_->ApplyAttributes(BuildAttributeList(style_.rows(), overrides_));
}

void ElementNode::ReleaseNodeControls() {
  const Ref<toolkit::CView> released{view()};
  ClearNodeControls();
  if (released) released->RemoveFromParent();
}

// A control can outlive its node while it is in the middle of an event.
void ElementNode::ClearNodeControls() {
  if (control_) control_->SetActionId(nullptr);
  control_ = nullptr;
  pending_ = UpdateState::Fill;
  shown_value_ = {};
  for (const Ref<ElementNode>& child : children_) child->ClearNodeControls();
}

bool ElementNode::IsReachable() const {
  return !parent_ || (parent_->state_ != ControlState::Hidden && parent_->IsReachable());
}

void ElementNode::RegisterFocusable(bool reachable) {
  toolkit::GetApplication().BroadcastAddFocusable(view(),
                                                  reachable && state_ == ControlState::Normal);
}

void ElementNode::RegisterFocusableTree(bool reachable) {
  if (!control_) return;
  if (view()->IsFocusable()) RegisterFocusable(reachable);
  for (const Ref<ElementNode>& child : children_) {
    child->RegisterFocusableTree(reachable && state_ != ControlState::Hidden);
  }
}

void ElementNode::RegisterFocusables() {
  if (IsInShownWindow(*this)) RegisterFocusableTree(IsReachable());
}

void ElementNode::Focus() { toolkit::GetApplication().BroadcastSetFocus(view()); }

}  // namespace frontend
