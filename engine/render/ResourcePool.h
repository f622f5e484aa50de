#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/render/Handles.h"

namespace furrow {

// Slots of resources addressed by generational handles. Freed slots are reused
// with a new generation, so stale handles find nothing instead of a stranger.
template <class T, class Tag>
class ResourcePool {
 public:
  using Id = Handle<Tag>;

  Id insert(T value) {
    std::uint32_t index;
    if (!free_.empty()) {
      index = free_.back();
      free_.pop_back();
    } else {
      index = static_cast<std::uint32_t>(slots_.size());
      slots_.emplace_back();
    }
    Slot& slot = slots_[index];
    ++slot.generation;
    slot.value.emplace(std::move(value));
    return Id{index, slot.generation};
  }

  T* get(Id id) {
    if (id.index >= slots_.size()) return nullptr;
    Slot& slot = slots_[id.index];
    return slot.generation == id.generation && slot.value ? &*slot.value : nullptr;
  }
  const T* get(Id id) const { return const_cast<ResourcePool*>(this)->get(id); }

  // Takes the resource out (for the caller to release); empty when stale.
  std::optional<T> remove(Id id) {
    T* value = get(id);
    if (!value) return std::nullopt;
    std::optional<T> out(std::move(*value));
    slots_[id.index].value.reset();
    free_.push_back(id.index);
    return out;
  }

  template <class F>
  void forEach(F&& f) {
    for (Slot& slot : slots_)
      if (slot.value) f(*slot.value);
  }

 private:
  struct Slot {
    std::uint32_t generation = 0;
    std::optional<T> value;
  };
  std::vector<Slot> slots_;
  std::vector<std::uint32_t> free_;
};

}  // namespace furrow
