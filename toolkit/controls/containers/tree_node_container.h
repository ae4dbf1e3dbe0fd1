#pragma once

#include "toolkit/controls/basic/action_icon.h"
#include "toolkit/controls/control_base.h"
#include "toolkit/controls/navigation.h"

namespace toolkit {

class CTreeLayout;
class CVerticalListContainer;

// One node of a collapsible tree inside a vertical list: a title row, and below it the child nodes
// while it is expanded. It reports Activate with kSecondaryAction for Enter or a click on its
// action icon, and FocusIn when it takes the focus.
class CTreeNodeContainer final : public CControlBase {
 public:
  static constexpr ClassId kClassId{"CTreeNodeContainer"};
  static constexpr int kRowHeight = 23;

  explicit CTreeNodeContainer(CView& parent);

  CTextView& title() const { return title_; }
  bool IsExpanded() const { return expanded_; }
  void SetExpanded(bool expanded);
  void SetExpandable(bool on) { expandable_ = on; }

  void ApplyAttributes(AttributeList attributes) override;
  void SetData(Value value) override;
  // Also collapses the node. A node inside another stays hidden until that one expands.
  void SetState(ControlState state) override;
  CView* GetContentView() override { return &content_view_; }

  void Draw(gfx::Canvas& canvas) override;
  void Click(const PointerEvent& event) override;
  void AuxButton(const PointerEvent& /*event*/) override {}
  void PointerEnter(const PointerEvent& event) override;
  void PointerLeave(const PointerEvent& event) override;
  bool KeyPress(KeyAction action) override;
  void FocusGained() override;
  void FocusLost() override;
  void WidthChanged() override;
  void HeightChanged() override;
  void Notify(NotifyCode code) override;

 private:
  void ApplyOwnAttribute(const Attribute& attribute);
  void FollowContentHeight();
  void SetShown(bool shown);
  void FireAction();
  void DrawIcon(gfx::Canvas& canvas, uint16_t id, Alignment side) const;

  // The first shown node at `start` or beyond it among its siblings.
  static CTreeNodeContainer* FindShownNode(CView* start, Direction direction);
  CTreeNodeContainer* FindOpenChild(Direction direction) const;
  CTreeNodeContainer* FindNeighbor(Direction direction) const;
  CTreeNodeContainer* GetParentNode() const;
  CVerticalListContainer* GetList() const;
  void StepFocus(Direction direction);
  void KeepRowInSight();
  void TurnPage(Direction direction);
  void ObeyBroadcast(bool expand);

  CView& content_view_;
  CTextView& title_;
  CTreeLayout& layout_;

  bool expandable_ = false;
  bool expanded_ = false;
  uint16_t collapsed_icon_ = 0;
  uint16_t expanded_icon_ = 0;
  ActionIcon action_icon_;
};

}  // namespace toolkit
