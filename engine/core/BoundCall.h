#pragma once
// A call into an owner (a component or an object) that runs only while that
// owner lives: the owner is held as a safe handle, so a screen unloaded after
// it asked for something is never called back. Signal listeners and one-shot
// callbacks (a rewarded video's reward) are both BoundCalls.
//
//   BoundCall<int> onCoins(label, &CoinLabel::show);        // a method of the owner
//   BoundCall<> done(screen, [&] { ... });                  // a lambda that dies with `screen`
//   onCoins(120);                                           // false once `label` is gone
#include <functional>
#include <type_traits>
#include <utility>

#include "engine/core/Ref.h"

namespace furrow {

template <class... Args>
class BoundCall {
public:
    BoundCall() = default;

    // A method of `owner`, called on `owner`.
    template <class C>
        requires std::is_base_of_v<Tracked, C>
    BoundCall(C& owner, void (C::*method)(Args...))
        : owner_(static_cast<Tracked*>(&owner)),
          run_([method](Tracked& o, Args... args) { (static_cast<C&>(o).*method)(args...); }) {}

    // Any callable that lives as long as `owner` does.
    template <class F>
        requires std::is_invocable_v<F&, Args...>
    BoundCall(const Tracked& owner, F fn)
        : owner_(const_cast<Tracked*>(&owner)),
          run_([f = std::move(fn)](Tracked&, Args... args) mutable { f(args...); }) {}

    // True while the owner lives (and a call is set).
    bool valid() const { return run_ && owner_; }
    // Runs the call; false (and nothing runs) once the owner is gone.
    bool operator()(Args... args) const {
        Tracked* o = owner_.get();
        if (!o || !run_) return false;
        run_(*o, args...);
        return true;
    }
    // The owner, or null once it is gone.
    const Tracked* owner() const { return owner_.get(); }

private:
    Ref<Tracked> owner_;
    std::function<void(Tracked&, Args...)> run_;
};

}  // namespace furrow
