#pragma once
// Holds on a shared setting (the game clock's speed, the master volume).
//
// Whoever needs the setting lowered takes a hold with a reason and keeps the
// returned Hold for as long as it needs it; destroying (or releasing) the
// Hold gives the setting back. The lowest value held wins, so a pause panel,
// an advert and a muted menu never undo each other, and nobody sets the
// setting back to normal on somebody else's behalf.
//
//   Hold pause = engine.clock().hold(ClockHold::Pause, 0.01f);
//   ...
//   pause.release();   // or let it go out of scope with its owner
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace furrow {

class HoldSet;

// One hold. Movable, not copyable; empty when default-made, moved from or
// released. A Hold may outlive its HoldSet: it then simply holds nothing.
class Hold {
public:
    Hold() = default;
    Hold(Hold&& o) noexcept : set_(std::exchange(o.set_, {})), id_(o.id_) {}
    Hold& operator=(Hold&& o) noexcept {
        if (this != &o) {
            release();
            set_ = std::exchange(o.set_, {});
            id_ = o.id_;
        }
        return *this;
    }
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;
    ~Hold() { release(); }

    void release();
    // True while this hold takes part in its setting.
    bool held() const;
    explicit operator bool() const { return held(); }

private:
    friend class HoldSet;
    struct Entry {
        std::uint64_t id;
        int reason;
        float value;
    };
    struct State {
        std::vector<Entry> entries;
        std::uint64_t nextId = 1;
        std::function<void()> changed;
    };
    Hold(std::weak_ptr<State> set, std::uint64_t id) : set_(std::move(set)), id_(id) {}
    std::weak_ptr<State> set_;
    std::uint64_t id_ = 0;
};

// The holds on one setting. Reasons are plain numbers here; the setting's
// owner gives them a typed enum (ClockHold, VolumeHold).
class HoldSet {
public:
    // `changed` runs after every hold taken or given back.
    explicit HoldSet(std::function<void()> changed = {});
    HoldSet(const HoldSet&) = delete;
    HoldSet& operator=(const HoldSet&) = delete;

    [[nodiscard]] Hold add(int reason, float value);
    // The lowest value held, or nothing when no hold is taken.
    std::optional<float> lowest() const;
    // Whether any hold of that reason is taken.
    bool has(int reason) const;
    size_t size() const { return state_->entries.size(); }

private:
    std::shared_ptr<Hold::State> state_;
};

}  // namespace furrow
