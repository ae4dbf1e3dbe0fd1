#include "toolkit/core/loop/listener.h"

namespace toolkit {

CListener::CListener(std::function<void()> action) : action_(std::move(action)) {
  GetListenerList().Link(*this);
}

CListener::~CListener() { GetListenerList().Unlink(*this); }

void CListener::Post() {
  posted_ = true;
  GetListenerList().pending_ = true;
}

void CListener::Invoke() {
  if (action_) action_();
}

void CListener::InvokeIfPosted() {
  if (std::exchange(posted_, false)) Invoke();
}

CListenerList& GetListenerList() {
  // The one listener list, made on first use and reached only through this function.
  static CListenerList list;
  return list;
}

void CListenerList::RunPending() {
  while (std::exchange(pending_, false)) {
    // The reference keeps the walk's place when a listener frees the view that holds it.
    for (Ref<CListener> listener = head_; listener; listener = listener->next_) {
      if (std::exchange(listener->posted_, false)) listener->Invoke();
    }
  }
}

void CListenerList::Link(CListener& listener) {
  listener.next_ = std::exchange(head_, &listener);
  if (listener.next_) listener.next_->previous_ = &listener;
}

void CListenerList::Unlink(CListener& listener) {
  (listener.previous_ ? listener.previous_->next_ : head_) = listener.next_;
  if (listener.next_) listener.next_->previous_ = listener.previous_;
}

}  // namespace toolkit
