// A fixed number of places for objects that register themselves.
#pragma once

#include <array>
#include <cstddef>

namespace toolkit {

// What a registration answers when every slot is taken.
inline constexpr int kNoSlot = -1;

// Slots are never compacted, so an object may come or go while the table is being walked.
template <typename T, size_t kCount>
class SlotTable {
 public:
  // The slot that already holds the object, else the first empty one, else kNoSlot.
  int Add(T& object) {
    int slot = Find(&object);
    if (slot == kNoSlot) slot = Find(nullptr);
    if (slot != kNoSlot) slots_[slot] = &object;
    return slot;
  }

  void Remove(const T& object) {
    if (const int slot = Find(&object); slot != kNoSlot) slots_[slot] = nullptr;
  }

  void ClearFrom(size_t first) {
    for (size_t slot = first; slot < kCount; ++slot) slots_[slot] = nullptr;
  }

  bool Contains(const T& object) const { return Find(&object) != kNoSlot; }

  size_t size() const {
    size_t count = 0;
    for (const T* object : slots_) count += object != nullptr;
    return count;
  }

  template <typename Visitor>
  void ForEach(Visitor visit) const {
    for (T* const& object : slots_) {
      if (object) visit(*object);
    }
  }

 private:
  int Find(const T* object) const {
    for (size_t slot = 0; slot < kCount; ++slot) {
      if (slots_[slot] == object) return static_cast<int>(slot);
    }
    return kNoSlot;
  }

  std::array<T*, kCount> slots_{};
};

}  // namespace toolkit
