/*
 * Shows the shared timed prize and passes the button's press on to it. Refresh() copies one
 * state() result into the widgets; it runs on enable, on the changed signal, after a press and
 * from a one-second loop.
 */
#include "kits/rewards/TimedRewardsScreen.h"

#include "kits/rewards/Countdown.h"
#include "kits/rewards/TimedRewards.h"

namespace furrow::kits {

void TimedRewardsScreen::reflect(Reflector<TimedRewardsScreen>& r) {
    using S = TimedRewardsScreen;
    r.field("icon", &S::icon)
        .field("amountText", &S::amountText)
        .field("countdownText", &S::countdownText)
        .field("claimButton", &S::claimButton);
    r.op("Claim", &S::Claim).op("Refresh", &S::Refresh);
}

void TimedRewardsScreen::onEnable() {
    Refresh();
    if (TimedRewards* t = TimedRewards::shared()) {
        t->changed.disconnect(*this);
        t->changed.connect(*this, &TimedRewardsScreen::Refresh);
    }
    startSequence(everySecond());
}

Sequence TimedRewardsScreen::everySecond() {
    for (;;) {
        co_await waitReal(1.0f);
        Refresh();
    }
}

void TimedRewardsScreen::Claim() {
    if (TimedRewards* t = TimedRewards::shared()) t->ClaimPrize();
    // A kept claim has already refreshed through changed; this also covers a refused one.
    Refresh();
}

void TimedRewardsScreen::Refresh() {
    TimedRewards* timed = TimedRewards::shared();
    if (!timed) return;
    const TimedState s = timed->state();
    // Empty when there are no prizes; the picture and amount then stay as they were and the button
    // is disabled.
    const std::optional<RewardEntry> prize = timed->GetReward(s.entry);
    if (ui::Image* i = icon.get(); i && prize) i->picture = prize->picture;
    if (ui::Text* t = amountText.get(); t && prize) t->text = std::to_string(prize->amount);
    // The kits:: prefix is needed because the countdownText member hides the function of that
    // name.
    if (ui::Text* t = countdownText.get()) t->text = s.claimable ? "READY!" : kits::countdownText(s.secondsLeft);
    if (ui::Button* b = claimButton.get()) b->interactable = s.claimable;
}

}  // namespace furrow::kits
