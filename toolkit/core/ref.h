// Intrusive reference counting: strong references, and weak ones that notice destruction.
#pragma once

#include <cstddef>
#include <utility>

namespace toolkit {

class RefCounted;

// The part of a WeakRef that its target knows: a node in the target's list of weak references.
class WeakLink {
 protected:
  WeakLink() = default;
  ~WeakLink() { PointAt(nullptr); }

  RefCounted* target() const { return target_; }
  void PointAt(RefCounted* target);

 private:
  friend class RefCounted;

  RefCounted* target_ = nullptr;
  WeakLink* previous_ = nullptr;
  WeakLink* next_ = nullptr;
};

// An object on the heap that is destroyed when its last Ref goes.
class RefCounted {
 public:
  RefCounted(const RefCounted&) = delete;
  RefCounted& operator=(const RefCounted&) = delete;

  void AddRef() { ++ref_count_; }
  void Release() {
    if (--ref_count_ == 0) Destroy();
  }
  int ref_count() const { return ref_count_; }

 protected:
  RefCounted() = default;
  virtual ~RefCounted();

 private:
  friend class WeakLink;

  void Destroy();
  void ClearWeakRefs();

  int ref_count_ = 0;
  WeakLink* weak_refs_ = nullptr;
};

// Keeps an object alive.
template <typename T>
class Ref {
 public:
  Ref() = default;
  Ref(T* object) : object_(object) {
    if (object_) object_->AddRef();
  }
  Ref(const Ref& other) : Ref(other.object_) {}
  Ref(Ref&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
  template <typename Derived>
  Ref(const Ref<Derived>& other) : Ref(other.get()) {}
  ~Ref() {
    if (object_) object_->Release();
  }

  Ref& operator=(Ref other) noexcept {
    std::swap(object_, other.object_);
    return *this;
  }

  T* get() const { return object_; }
  T* operator->() const { return object_; }
  T& operator*() const { return *object_; }
  explicit operator bool() const { return object_ != nullptr; }
  bool operator==(const T* other) const { return object_ == other; }

 private:
  T* object_ = nullptr;
};

template <typename T, typename... Args>
Ref<T> MakeRef(Args&&... args) {
  return new T(std::forward<Args>(args)...);
}

// A pointer that becomes null when its object is destroyed. It allocates nothing.
template <typename T>
class WeakRef : private WeakLink {
 public:
  WeakRef() = default;
  WeakRef(T* object) { PointAt(object); }
  WeakRef(const WeakRef& other) { PointAt(other.target()); }

  WeakRef& operator=(const WeakRef& other) {
    PointAt(other.target());
    return *this;
  }
  WeakRef& operator=(T* object) {
    PointAt(object);
    return *this;
  }

  T* get() const { return static_cast<T*>(target()); }
  T* operator->() const { return get(); }
  operator T*() const { return get(); }
};

}  // namespace toolkit
