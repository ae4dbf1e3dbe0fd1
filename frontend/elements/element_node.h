// The node of an element tree. Every window, dialog, setup page and row is such a tree.
#pragma once

#include <memory>
#include <span>
#include <vector>

#include "frontend/elements/element_data.h"
#include "resources/styles/style.h"
#include "toolkit/controls/element_type.h"
#include "toolkit/core/ref.h"

namespace frontend {

using toolkit::ElementType;
using toolkit::Ref;
using toolkit::ValueKind;
using toolkit::WeakRef;

// What the next RefreshNodeTree does for a node. Each includes the ones before it.
enum class UpdateState : uint8_t {
  None = 0,
  Condition = 1,  // Shown, grey or hidden.
  Value = 2,
  Fill = 4,     // The options or limits.
  Rebuild = 8,  // New controls for the node and everything in it.
};

// Joins a style and an ElementData to a control of the toolkit. Changes are asked for with
// RequestUpdate and performed together by RefreshNodeTree, which also makes the missing controls.
// What lies inside a hidden node is left alone until that is shown.
//
// A node belongs to its parent; point at one with a WeakRef. A handler may free its own tree.
class ElementNode final : public toolkit::RefCounted {
 public:
  ElementNode(ElementType type, StyleKey style, std::unique_ptr<ElementData> data,
              ValueKind value_kind = ValueKind::None);

  ElementType type() const { return type_; }
  StyleKey style() const { return style_; }
  ElementData& data() const { return *data_; }
  // As last refreshed.
  ControlState state() const { return state_; }
  const Value& shown_value() const { return shown_value_; }
  UpdateState pending_update() const { return pending_; }

  // Null until the first refresh, and after the controls were released.
  toolkit::CControlBase* control() const { return control_.get(); }
  toolkit::CView* view() const;
  // The class must be that of the node's element type.
  template <typename Control>
  Control* control_as() const {
    return static_cast<Control*>(control());
  }

  // ---- The tree

  ElementNode* parent() const { return parent_; }
  std::span<const Ref<ElementNode>> children() const { return children_; }
  // True for `ancestor` itself too.
  bool IsWithin(const ElementNode& ancestor) const;

  ElementNode& AppendChildNode(Ref<ElementNode> child);
  // Both take the controls off the screen.
  void RemoveChildNode(ElementNode& child);
  void RemoveChildNodes();

  // The first node with that style among the descendants, parents before their children.
  ElementNode* FindNodeByKey(StyleKey style) const;
  bool CanTakeFocus() const;
  // The first node, this one included, that can take the focus now.
  ElementNode* FindFocusableNode();

  // ---- Updates

  // Never lowers what is pending.
  void RequestUpdate(UpdateState update);
  // Everything in the tree fetches its options, value and condition again.
  void MarkNodeTreeForUpdate();
  void RefreshNodeTree();
  // RequestUpdate on the whole tree, then RefreshNodeTree.
  void Refresh(UpdateState update = UpdateState::Fill);

  // Hides the node whatever its data says. Showing it takes effect with the next refresh.
  void SetHidden(bool hidden);
  // Overrides a row of the style, in design pixels, from now on.
  void SetAttribute(const toolkit::Attribute& attribute);

  void ReleaseNodeControls();
  // Enters the tree's controls into the focus order, if they are in the window that is shown.
  void RegisterFocusables();
  // Does nothing for a node that is not in the focus order.
  void Focus();

 private:
  ~ElementNode() override;

  void RequestTreeUpdate(UpdateState update);
  void CreateNodeControls();
  void BindNodeControl();
  void PerformUpdates();
  void UpdateNodeOptions();
  void UpdateNodeValue();
  void UpdateNodeCondition();
  void SetState(ControlState state);
  void RegisterFocusable(bool reachable);
  void RegisterFocusableTree(bool reachable);
  bool IsReachable() const;
  void ClearNodeControls();

  ElementType type_;
  StyleKey style_;
  std::unique_ptr<ElementData> data_;
  ValueKind value_kind_;
  std::vector<toolkit::Attribute> overrides_;

  ElementNode* parent_ = nullptr;
  std::vector<Ref<ElementNode>> children_;

  WeakRef<toolkit::CControlBase> control_;
  UpdateState pending_ = UpdateState::Fill;
  ControlState state_ = ControlState::Normal;
  Value shown_value_;
  bool hidden_ = false;
};

// A node around a new `Data`.
template <typename Data = ElementData, typename... Args>
Ref<ElementNode> MakeNode(ElementType type, StyleKey style, ValueKind value_kind = ValueKind::None,
                          Args&&... args) {
  return toolkit::MakeRef<ElementNode>(
      type, style, std::make_unique<Data>(std::forward<Args>(args)...), value_kind);
}

}  // namespace frontend
