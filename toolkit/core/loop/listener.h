// Work that is posted during a loop turn and runs at its end.
#pragma once

#include <functional>

#include "toolkit/core/ref.h"

namespace toolkit {

// However often it was posted, a listener is invoked once.
class CListener : public RefCounted {
 public:
  // A subclass may override Invoke in place of giving an action.
  explicit CListener(std::function<void()> action = {});

  void Post();
  virtual void Invoke();
  // Invokes it now if it is posted, which it then no longer is.
  void InvokeIfPosted();

 protected:
  ~CListener() override;

 private:
  friend class CListenerList;

  std::function<void()> action_;
  bool posted_ = false;
  CListener* previous_ = nullptr;
  CListener* next_ = nullptr;
};

// Every listener that exists, the newest first.
class CListenerList {
 public:
  // Invokes the posted listeners, and those that they post in turn.
  void RunPending();

  const CListener* head() const { return head_; }

 private:
  friend class CListener;

  void Link(CListener& listener);
  void Unlink(CListener& listener);

  bool pending_ = false;
  CListener* head_ = nullptr;
};

CListenerList& GetListenerList();

}  // namespace toolkit
