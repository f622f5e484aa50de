/*
 * Keeps one coroutine per distinct delay, with the map key tying the two together: DoUpdate joins
 * a running group or starts one, and repeat() looks its group up again on every round.
 */
#include "game/util/TesselUpdate.h"

namespace furrow::game {

TesselUpdate::UpdateId TesselUpdate::DoUpdate(std::function<void()> action, float delay) {
    const UpdateId id = next_++;
    auto it = groups_.find(delay);
    if (it != groups_.end() && it->second.running.running()) {
        it->second.actions.emplace_back(id, std::move(action));
        return id;
    }
    Group& g = groups_[delay];
    g.actions.assign(1, {id, std::move(action)});
    // Reached when the delay has no group or its sequence has ended; actions left over from that
    // run have just been replaced by this one.
    if (Component* host = host_.get()) g.running = host->startSequence(repeat(delay));
    return id;
}

Sequence TesselUpdate::repeat(float delay) {
    co_await nextFrame();
    for (;;) {
        co_await wait(delay);
        // The group may have been erased during the wait, so no iterator is kept across it.
        auto it = groups_.find(delay);
        if (it == groups_.end()) co_return;
        auto actions = it->second.actions;  // an action may register or remove others
        for (auto& [id, fn] : actions)
            if (fn) fn();
        // Gives up the frame after each round, so a delay of 0 cannot spin within one frame.
        co_await nextFrame();
    }
}

void TesselUpdate::RemoveUpdate(UpdateId id) {
    for (auto it = groups_.begin(); it != groups_.end(); ++it) {
        auto& acts = it->second.actions;
        std::erase_if(acts, [&](const auto& a) { return a.first == id; });
        if (acts.empty()) {
            it->second.running.stop();
            groups_.erase(it);
            // Leaving at once matters: the erase has invalidated `it`, so the loop could not
            // advance.
            return;
        }
    }
}

void TesselUpdate::StopUpdate(float delay) {
    auto it = groups_.find(delay);
    if (it == groups_.end()) return;
    it->second.running.stop();
    groups_.erase(it);
}

}  // namespace furrow::game
