/*
 * Keeps a set of reasons with values, each entry lasting until its Hold is released. Holds reach
 * the shared state weakly, so one that outlives its HoldSet simply does nothing. Adding and
 * releasing both call `changed` after the entries are updated.
 */
#include "engine/core/Hold.h"

#include <algorithm>

namespace furrow {

void Hold::release() {
    // Emptying set_ first makes a second release, even from inside the callback, do nothing.
    auto set = std::exchange(set_, {}).lock();
    if (!set) return;
    std::erase_if(set->entries, [this](const Entry& e) { return e.id == id_; });
    // Copied: the callback may take or release holds of its own.
    if (auto changed = set->changed) changed();
}

bool Hold::held() const {
    auto set = set_.lock();
    return set && std::any_of(set->entries.begin(), set->entries.end(), [this](const Entry& e) { return e.id == id_; });
}

HoldSet::HoldSet(std::function<void()> changed) : state_(std::make_shared<Hold::State>()) {
    state_->changed = std::move(changed);
}

Hold HoldSet::add(int reason, float value) {
    // Ids tell apart holds with equal reasons, so releasing one leaves the other.
    const std::uint64_t id = state_->nextId++;
    state_->entries.push_back({id, reason, value});
    if (auto changed = state_->changed) changed();
    return Hold(state_, id);
}

std::optional<float> HoldSet::lowest() const {
    const auto& e = state_->entries;
    if (e.empty()) return std::nullopt;
    return std::min_element(e.begin(), e.end(), [](const auto& a, const auto& b) { return a.value < b.value; })->value;
}

bool HoldSet::has(int reason) const {
    const auto& e = state_->entries;
    return std::any_of(e.begin(), e.end(), [reason](const auto& x) { return x.reason == reason; });
}

}  // namespace furrow
