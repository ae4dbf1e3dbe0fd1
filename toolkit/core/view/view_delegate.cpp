#include "toolkit/core/view/view_delegate.h"

namespace toolkit {

CViewDelegate::CViewDelegate(CView& parent) {
  CView::Create(parent).SetDelegate(this);
  view_->SetHasContent(true);
}

void CViewDelegate::PointerDown(const PointerEvent& event) {
  PassToParent(&CView::OnPointerDown, event);
}

void CViewDelegate::PointerUp(const PointerEvent& event) {
  PassToParent(&CView::OnPointerUp, event);
}

void CViewDelegate::PointerUpElsewhere(const PointerEvent& event) {
  PassToParent(&CView::OnPointerUpElsewhere, event);
}

void CViewDelegate::Click(const PointerEvent& event) { PassToParent(&CView::OnClick, event); }

void CViewDelegate::AuxButton(const PointerEvent& event) {
  PassToParent(&CView::OnAuxButton, event);
}

void CViewDelegate::PointerEnter(const PointerEvent& event) {
  PassToParent(&CView::OnPointerEnter, event);
}

void CViewDelegate::PointerLeave(const PointerEvent& event) {
  PassToParent(&CView::OnPointerLeave, event);
}

void CViewDelegate::PassToParent(void (CView::*handler)(const PointerEvent&),
                                 const PointerEvent& event) const {
  if (CView* parent = view_ ? view_->GetParent() : nullptr) (parent->*handler)(event);
}

}  // namespace toolkit
