#pragma once
// The main menu's reward box: a series of six rewards, one for each press of
// its watch button. A press shows "LOADING.." for a moment (0.3 to 1.3 s),
// then the progress bar grows by a sixth, the next reward of the series (coins
// or gems) is paid and its slot is ticked off. After the sixth the box stays
// shut (the no-more-rewards panel) until `waitTimeToActivateRewards` minutes
// have passed on the wall clock; the box looks when it starts, and then the
// series begins again.
//
// Saved: "CurrentRewardIndex" (rewards taken, 0 to 6) and
// "RewardsCompletionDateTime" (local date and time the sixth was taken). A
// reward's coins or gems, its tally and the index are written in one
// transaction, so a reward is never paid twice nor lost once it is ticked.
// A stored index out of range, or a completion time that does not read as
// one, starts the box fresh with an error line; a completion time after
// now (the phone's date went back) counts as now, so the wait runs again
// from now rather than for ever.
//
// Slots are children 0 to 5 of `rewardsParent`, each with child 1 (the icon
// image) and child 2 (the amount); the ticks are children 0 to 5 of
// `rewardsCheckMarksParent`. The badge's child 0 and the watch button's child
// 0 carry their texts. `menuBadge` (optional) is the main menu button's badge
// showing the rewards left, hidden when none are.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Graphics.h"
#include "game/rewards/UserReward.h"
#include "kits/tween/Tween.h"

namespace furrow::game {

class RewardBox : public Component {
public:
    static constexpr int TOTAL_REWARDS = 6;

    Ref<Object> rewardBoxUICanvas;
    Ref<Object> mainMenuUIPanel;
    Ref<Object> rewardsParent;
    Ref<Object> rewardsCheckMarksParent;
    Ref<Object> noMoreRewardsPanel;
    Ref<ui::Text> noMoreRewardsText;  // optional: when the next series comes
    Ref<ui::Image> progressBarFill;
    Ref<Object> remainingAdsBadge;
    Ref<ui::Text> remainingAdsBadgeText;  // child 0 of the badge, found when created
    Ref<ui::Button> watchAdButton;
    Ref<ui::Text> watchAdButtonText;  // child 0 of the button, found when created
    std::string watchAdButtonDefaultText;
    Ref<ui::Text> watchedAdsText;
    Ref<Object> coinsRewardFx;
    Ref<Object> gemssRewardFx;
    Ref<Object> menuBadge;
    Ref<ui::Text> menuBadgeText;
    float waitTimeToActivateRewards = 30.0f;  // minutes
    std::vector<UserReward> userRewards;

    static inline UserReward currentReward;
    static inline int currentRewardIndex = 0;
    bool isAdWatched = false;

    void OpenUI();
    void CloseUI();
    void WatchAdButtonClick();
    void AdClose();

    void onCreate() override;
    void onStart() override;

    static void reflect(Reflector<RewardBox>& r);

private:
    void CheckForAvailableRewards();
    void DrawRewardsUI();
    void UpdateRemainingRewardsTextUI();
    void UpdateWatchedADsTextUI();
    void MarkRewardAsCheked(int rewardIndex);
    void RewardUser();
    void payCurrentReward();
    void restartSeries();
    void startFresh(const std::string& why);
    // Minutes since the sixth reward; nothing (logged) when the stored time is none.
    std::optional<double> minutesSinceCompletion();
    void showWait(double minutesLeft);
    Sequence watchWait();
    bool pending_ = false;  // a press is between its click and its reward
};

}  // namespace furrow::game
