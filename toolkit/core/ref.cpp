#include "toolkit/core/ref.h"

namespace toolkit {

void WeakLink::PointAt(RefCounted* target) {
  if (target_) {
    (previous_ ? previous_->next_ : target_->weak_refs_) = next_;
    if (next_) next_->previous_ = previous_;
  }
  target_ = target;
  previous_ = nullptr;
  next_ = target ? std::exchange(target->weak_refs_, this) : nullptr;
  if (next_) next_->previous_ = this;
}

RefCounted::~RefCounted() { ClearWeakRefs(); }

void RefCounted::Destroy() {
  // A Ref that a destructor takes and drops must not destroy the object a second time.
  ref_count_ = 1;
  ClearWeakRefs();
  delete this;
}

void RefCounted::ClearWeakRefs() {
  while (weak_refs_) weak_refs_->PointAt(nullptr);
}

}  // namespace toolkit
