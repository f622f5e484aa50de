#pragma once
// Safe references to engine-owned things (objects and components).
//
// Every Tracked instance owns a small shared "lifeline". A Ref<T> holds that
// lifeline, never the instance itself, so it cannot keep a destroyed object
// alive and cannot dangle: once the engine has destroyed the target, the
// lifeline is cut and every Ref to it reads as absent. Game code stores only
// Refs; raw pointers live only inside one call.
#include <cassert>
#include <cstddef>
#include <functional>
#include <memory>
#include <type_traits>

namespace furrow {

class Tracked;

struct Lifeline {
    Tracked* target = nullptr;
};

class Tracked {
public:
    Tracked() : life_(std::make_shared<Lifeline>(Lifeline{this})) {}
    virtual ~Tracked() { cut(); }
    Tracked(const Tracked&) = delete;
    Tracked& operator=(const Tracked&) = delete;

    const std::shared_ptr<Lifeline>& lifeline() const { return life_; }
    // True until the engine has destroyed this instance.
    bool alive() const { return life_->target != nullptr; }

protected:
    friend class Engine;
    // Called by the engine when the instance is destroyed, before its memory goes.
    void cut() { life_->target = nullptr; }

private:
    std::shared_ptr<Lifeline> life_;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : life_(target ? static_cast<const Tracked*>(target)->lifeline() : nullptr) {}
    Ref(T& target) : Ref(&target) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(other.get()) {}

    // The target, or nullptr once it has been destroyed (or was never set).
    T* get() const {
        if (!life_ || !life_->target) return nullptr;
        return static_cast<T*>(static_cast<Tracked*>(life_->target));
    }
    explicit operator bool() const { return get() != nullptr; }
    T* operator->() const {
        T* t = get();
        assert(t && "dereferencing an absent Ref");
        return t;
    }
    T& operator*() const { return *operator->(); }

    void reset() { life_.reset(); }

    // Two refs are equal when they name the same live target; absent refs are all equal.
    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

private:
    std::shared_ptr<Lifeline> life_;
};

// A Ref to a derived type, or absent when the target is not one.
template <class To, class From>
Ref<To> refCast(const Ref<From>& from) {
    return Ref<To>(dynamic_cast<To*>(from.get()));
}

}  // namespace furrow

template <class T>
struct std::hash<furrow::Ref<T>> {
    size_t operator()(const furrow::Ref<T>& r) const noexcept { return std::hash<const void*>{}(r.get()); }
};
