#pragma once
// A typed announcement with listeners that die with their owner.
//
//   Signal<int> balanceChanged;                               // in the announcer
//   balanceChanged.connect(*this, &CoinLabel::showBalance);   // in a listener (a component)
//   balanceChanged.connect(*this, [this](int c) { ... });      // the same with a lambda
//   balanceChanged.emit(1200);
//
// A listener's owner is held as a safe handle: once the owner is destroyed
// its slot is never called again and is dropped at the next emission, so a
// screen never has to disconnect when it goes away. Code that is not a
// component listens through a ScopedConnection, which disconnects when it is
// destroyed.
//
// Rules an emission keeps:
// - listeners run in the order they connected, on the main thread (the
//   thread that made the signal); an emission from any other thread is
//   refused with an error line and reaches nobody;
// - a listener may connect, disconnect, destroy its owner, emit again or even
//   destroy the signal while it runs: a slot connected during an emission
//   waits for the next one, a slot disconnected during it is not called
//   afterwards, and nothing is called once the signal is gone.
#include <cstdint>
#include <functional>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

#include "engine/core/BoundCall.h"

namespace furrow {

void logSignalFromOtherThread();  // Signal.cpp: keeps spdlog out of this header

namespace detail {
// What a Connection knows of its signal without knowing its payload.
struct SignalCore {
    virtual ~SignalCore() = default;
    virtual void disconnect(std::uint64_t id) = 0;
    virtual bool connected(std::uint64_t id) const = 0;
};
}  // namespace detail

// Names one listener of a signal. Copies name the same listener; dropping a
// Connection leaves the listener connected.
class Connection {
public:
    Connection() = default;
    void disconnect() const {
        if (auto core = core_.lock()) core->disconnect(id_);
    }
    // Connected, its owner alive and the signal still there.
    bool connected() const {
        auto core = core_.lock();
        return core && core->connected(id_);
    }

private:
    template <class...> friend class Signal;
    Connection(std::weak_ptr<detail::SignalCore> core, std::uint64_t id) : core_(std::move(core)), id_(id) {}
    std::weak_ptr<detail::SignalCore> core_;
    std::uint64_t id_ = 0;
};

// A Connection that disconnects when it is destroyed or reassigned. Movable, not copyable.
class ScopedConnection {
public:
    ScopedConnection() = default;
    ScopedConnection(Connection c) : c_(std::move(c)) {}
    ScopedConnection(ScopedConnection&& o) noexcept : c_(std::exchange(o.c_, {})) {}
    ScopedConnection& operator=(ScopedConnection&& o) noexcept {
        if (this != &o) {
            c_.disconnect();
            c_ = std::exchange(o.c_, {});
        }
        return *this;
    }
    ScopedConnection(const ScopedConnection&) = delete;
    ScopedConnection& operator=(const ScopedConnection&) = delete;
    ~ScopedConnection() { c_.disconnect(); }

    void disconnect() { std::exchange(c_, {}).disconnect(); }
    bool connected() const { return c_.connected(); }

private:
    Connection c_;
};

template <class... Args>
class Signal {
public:
    Signal() : state_(std::make_shared<State>()) {}
    Signal(const Signal&) = delete;
    Signal& operator=(const Signal&) = delete;

    // A method of `owner`, called while the owner lives.
    template <class C>
        requires std::is_base_of_v<Tracked, C>
    Connection connect(C& owner, void (C::*method)(Args...)) {
        return add(BoundCall<Args...>(owner, method), {});
    }
    // A callable that lives as long as `owner` does.
    template <class F>
        requires std::is_invocable_v<F&, Args...>
    Connection connect(const Tracked& owner, F fn) {
        return add(BoundCall<Args...>(owner, std::move(fn)), {});
    }
    // A listener with no owner, for code that is not a component: it stays
    // connected as long as the returned ScopedConnection is kept.
    [[nodiscard]] ScopedConnection connectScoped(std::function<void(Args...)> fn) {
        return add({}, std::move(fn));
    }
    // Drops every listener owned by `owner`.
    void disconnect(const Tracked& owner) {
        for (const auto& s : state_->slots)
            if (s->bound.owner() == &owner) s->connected = false;
        state_->compactUnlessEmitting();
    }

    void emit(Args... args) {
        if (std::this_thread::get_id() != thread_) {
            logSignalFromOtherThread();
            return;
        }
        // The state outlives this call even if a listener destroys the signal.
        const std::shared_ptr<State> state = state_;
        const size_t count = state->slots.size();  // slots added during the emission wait
        ++state->emitting;
        for (size_t i = 0; i < count && !state->gone; ++i) {
            // Held here: a listener may connect more and move the list.
            const std::shared_ptr<Slot> slot = state->slots[i];
            if (!slot->connected) continue;
            if (slot->free) slot->free(args...);
            else if (!slot->bound(args...)) slot->connected = false;
        }
        --state->emitting;
        state->compactUnlessEmitting();
    }

    // Listeners that would be called now (connected, owner alive).
    size_t listenerCount() const {
        size_t n = 0;
        for (const auto& s : state_->slots) n += s->live() ? 1 : 0;
        return n;
    }

    ~Signal() { state_->gone = true; }

private:
    struct Slot {
        std::uint64_t id = 0;
        BoundCall<Args...> bound;           // owned listeners
        std::function<void(Args...)> free;  // listeners of a ScopedConnection
        bool connected = true;
        bool live() const { return connected && (free || bound.valid()); }
    };
    struct State final : detail::SignalCore {
        std::vector<std::shared_ptr<Slot>> slots;
        std::uint64_t nextId = 1;
        int emitting = 0;
        bool gone = false;

        void disconnect(std::uint64_t id) override {
            for (const auto& s : slots)
                if (s->id == id) s->connected = false;
            compactUnlessEmitting();
        }
        bool connected(std::uint64_t id) const override {
            if (gone) return false;
            for (const auto& s : slots)
                if (s->id == id) return s->live();
            return false;
        }
        // Dead slots leave only between emissions, so indices stay put during one.
        void compactUnlessEmitting() {
            if (emitting > 0) return;
            std::erase_if(slots, [](const auto& s) { return !s->live(); });
        }
    };

    Connection add(BoundCall<Args...> bound, std::function<void(Args...)> free) {
        State& s = *state_;
        const std::uint64_t id = s.nextId++;
        s.compactUnlessEmitting();
        s.slots.push_back(std::make_shared<Slot>(Slot{id, std::move(bound), std::move(free), true}));
        return Connection(std::weak_ptr<detail::SignalCore>(state_), id);
    }

    std::shared_ptr<State> state_;
    std::thread::id thread_ = std::this_thread::get_id();
};

}  // namespace furrow
