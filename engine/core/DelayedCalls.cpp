#include "engine/core/DelayedCalls.h"

#include <algorithm>

namespace furrow {

void DelayedCalls::add(double due, std::function<void()> call) { calls_.push_back({due, added_++, std::move(call)}); }

void DelayedCalls::runDue(double now) {
    due_.clear();
    for (auto it = calls_.begin(); it != calls_.end();) {
        if (it->due <= now) {
            due_.push_back(std::move(*it));
            it = calls_.erase(it);
        } else {
            ++it;
        }
    }
    if (due_.empty()) return;
    std::sort(due_.begin(), due_.end(), [](const Call& a, const Call& b) {
        return a.due != b.due ? a.due < b.due : a.order < b.order;
    });
    // Moved out first: a call may add calls, or run this again from inside.
    std::vector<Call> running = std::move(due_);
    due_.clear();
    for (Call& c : running) c.run();
    running.clear();  // the calls' captures go now; the room stays for the next run
    if (due_.capacity() < running.capacity()) due_ = std::move(running);
}

}  // namespace furrow
