#pragma once
// The registration of one named singleton component: the static fields the
// game's rules name (`storeScript`, `_SoundManager`, `Ins`, `msh`, `Instance`...)
// are SingletonRefs, and the Singleton bases keep theirs in one too. It reads
// as absent once its component is destroyed, and it is set only through one
// of the three registration rules below, so every singleton of the game
// follows one of them and no field is assigned by hand.
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Ref.h"

namespace furrow::game {

template <class T>
class SingletonRef {
public:
    T* get() const { return ref_.get(); }
    T* operator->() const { return ref_.operator->(); }
    T& operator*() const { return *ref_; }
    explicit operator bool() const { return static_cast<bool>(ref_); }
    operator Ref<T>() const { return ref_; }
    friend bool operator==(const SingletonRef& a, const T* b) { return a.get() == b; }

    // Kept singletons (the wallet, the sound manager, the ad manager): the
    // first one registers and its object is kept across scene loads; a later
    // copy destroys its own object. False when `self` removed itself.
    bool keepFirst(T& self) {
        if (ref_ && ref_.get() != &self) {
            self.engine().destroy(self.object());
            return false;
        }
        ref_ = Ref<T>(&self);
        self.engine().keepAcrossScenes(self.object());
        return true;
    }
    // Scene singletons (a level's controller, the main menu): the first one
    // registers; a later one is left alone and not registered. True when
    // `self` is the registered one.
    bool registerFirst(T& self) {
        if (!ref_) ref_ = Ref<T>(&self);
        return ref_.get() == &self;
    }
    // The most recently created one registers (a level panel of the mode shown last).
    void registerLatest(T& self) { ref_ = Ref<T>(&self); }

    // Set by the lookup of a Singleton's Instance (a found or created component).
    void adopt(T* found) {
        if (!ref_) ref_ = Ref<T>(found);
    }

private:
    Ref<T> ref_;
};

}  // namespace furrow::game
