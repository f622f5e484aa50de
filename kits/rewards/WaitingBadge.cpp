/*
 * Shows or hides a badge object by asking the shared daily and timed rewards whether either is
 * claimable. Enabling refreshes at once, then change signals and a one-second poll repeat it.
 */
#include "kits/rewards/WaitingBadge.h"

#include "kits/rewards/DailyRewards.h"
#include "kits/rewards/TimedRewards.h"

namespace furrow::kits {

void WaitingBadge::reflect(Reflector<WaitingBadge>& r) {
    r.field("badge", &WaitingBadge::badge).field("daily", &WaitingBadge::daily).field("timed", &WaitingBadge::timed);
    r.op("Refresh", &WaitingBadge::Refresh);
}

void WaitingBadge::onEnable() {
    Refresh();
    if (DailyRewards* d = DailyRewards::shared()) {
        // Disconnecting first keeps a repeated enable from connecting twice.
        d->changed.disconnect(*this);
        d->changed.connect(*this, &WaitingBadge::Refresh);
    }
    if (TimedRewards* t = TimedRewards::shared()) {
        t->changed.disconnect(*this);
        t->changed.connect(*this, &WaitingBadge::Refresh);
    }
    startSequence(everySecond());
}

Sequence WaitingBadge::everySecond() {
    for (;;) {
        // The poll also covers rewards that were absent on enable, since waiting() looks them up
        // afresh.
        co_await waitReal(1.0f);
        Refresh();
    }
}

bool WaitingBadge::waiting() const {
    // An unwatched kind becomes null and counts as not waiting.
    DailyRewards* d = daily ? DailyRewards::shared() : nullptr;
    TimedRewards* t = timed ? TimedRewards::shared() : nullptr;
    return (d && d->calendar().claimable) || (t && t->state().claimable);
}

void WaitingBadge::Refresh() {
    if (Object* b = badge.get()) b->setActive(waiting());
}

}  // namespace furrow::kits
