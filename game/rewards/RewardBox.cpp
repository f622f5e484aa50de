/*
 * Runs a box of rewards taken one by one, each after a short random wait, and shut for a time once
 * the last is taken. onStart restores the count from the store and draws the slots. A press leads
 * through WatchAdButtonClick, watchWait, AdClose and a tween of the bar to RewardUser, which pays
 * and redraws. currentRewardIndex is both the number taken and the index of the next reward;
 * AdClose raises it before the payment, and payCurrentReward stores it.
 */
#include "game/rewards/RewardBox.h"

#include <fmt/format.h>

#include <cmath>
#include <random>

#include "engine/platform/Log.h"
#include "engine/platform/WallClock.h"
#include "game/frontend/MenuPrefs.h"
#include "game/rewards/RewardPlay.h"
#include "game/sound/SoundManager.h"
#include "game/state/GameData.h"
#include "game/state/PrefKeys.h"
#include "game/state/Prefs.h"
#include "game/state/StoreScriptHandler.h"
#include "game/util/Ui.h"

namespace furrow::game {

namespace {
constexpr float kShortestWatch = 0.3f, kLongestWatch = 1.3f;  // seconds of "LOADING.."
constexpr float kFillSeconds = 1.5f;

// Gives null for a missing parent or an index out of range, so callers need to test only the
// result.
Object* childAt(const Ref<Object>& parent, int i) {
    Object* p = parent.get();
    return p && i >= 0 && static_cast<size_t>(i) < p->childCount() ? p->child(static_cast<size_t>(i)) : nullptr;
}

Ref<ui::Text> textOfChild(Object* o, size_t i) {
    if (!o || o->childCount() <= i) return {};
    return Ref<ui::Text>(o->child(i)->getComponent<ui::Text>());
}

float uniformWait() {
    static std::mt19937 random{std::random_device{}()};
    return std::uniform_real_distribution<float>(kShortestWatch, kLongestWatch)(random);
}
}  // namespace

void RewardBox::reflect(Reflector<RewardBox>& r) {
    using B = RewardBox;
    r.field("rewardBoxUICanvas", &B::rewardBoxUICanvas)
        .field("mainMenuUIPanel", &B::mainMenuUIPanel)
        .field("rewardsParent", &B::rewardsParent)
        .field("rewardsCheckMarksParent", &B::rewardsCheckMarksParent)
        .field("noMoreRewardsPanel", &B::noMoreRewardsPanel)
        .field("noMoreRewardsText", &B::noMoreRewardsText)
        .field("progressBarFill", &B::progressBarFill)
        .field("remainingAdsBadge", &B::remainingAdsBadge)
        .field("watchAdButton", &B::watchAdButton)
        .field("watchAdButtonDefaultText", &B::watchAdButtonDefaultText)
        .field("watchedAdsText", &B::watchedAdsText)
        .field("coinsRewardFx", &B::coinsRewardFx)
        .field("gemssRewardFx", &B::gemssRewardFx)
        .field("menuBadge", &B::menuBadge)
        .field("menuBadgeText", &B::menuBadgeText)
        .field("waitTimeToActivateRewards", &B::waitTimeToActivateRewards)
        .field("userRewards", &B::userRewards)
        .field("isAdWatched", &B::isAdWatched);
    r.op("OpenUI", &B::OpenUI).op("CloseUI", &B::CloseUI).op("WatchAdButtonClick", &B::WatchAdButtonClick).op("AdClose", &B::AdClose);
    r.check([](const B& b, const Object*) -> std::optional<std::string> {
        if (b.userRewards.size() != TOTAL_REWARDS)
            return fmt::format("the reward box needs {} rewards, not {}", int(TOTAL_REWARDS), b.userRewards.size());
        // isfinite is needed because NaN < 0 is false and would pass the second test.
        if (!std::isfinite(b.waitTimeToActivateRewards) || b.waitTimeToActivateRewards < 0.0)
            return fmt::format("waitTimeToActivateRewards must be a number of minutes from 0 up, not {}", b.waitTimeToActivateRewards);
        for (int i = 0; i < TOTAL_REWARDS; ++i) {
            Object* slot = childAt(b.rewardsParent, i);
            if (!slot || slot->childCount() < 3) return fmt::format("reward slot {} needs an icon (child 1) and an amount (child 2)", i);
            if (!childAt(b.rewardsCheckMarksParent, i)) return fmt::format("reward slot {} has no tick mark", i);
        }
        return std::nullopt;
    });
}

void RewardBox::onCreate() {
    remainingAdsBadgeText = textOfChild(remainingAdsBadge.get(), 0);
    if (ui::Button* b = watchAdButton.get()) watchAdButtonText = textOfChild(&b->object(), 0);
    // The label as it stands now replaces whatever the field held. AdClose puts it back after
    // "LOADING..", so it must be read before the first press.
    watchAdButtonDefaultText = textOf(watchAdButtonText);
}

void RewardBox::onStart() {
    // The count must be restored first, as the three calls after it draw from currentRewardIndex.
    CheckForAvailableRewards();
    DrawRewardsUI();
    UpdateRemainingRewardsTextUI();
    UpdateWatchedADsTextUI();
}

void RewardBox::OpenUI() {
    SoundManager::click();
    setActive(rewardBoxUICanvas, true);
    setActive(mainMenuUIPanel, false);
}

void RewardBox::CloseUI() {
    SoundManager::click();
    setActive(rewardBoxUICanvas, false);
    setActive(mainMenuUIPanel, true);
}

void RewardBox::restartSeries() {
    // Count and time change in one transaction, so the store is not left with one reset and the
    // other not.
    auto restart = Prefs::transaction();
    keys::CurrentRewardIndex.set(0);
    keys::RewardsCompletionDateTime.set("");
    restart.commit();
    currentRewardIndex = 0;
}

void RewardBox::startFresh(const std::string& why) {
    logError("reward box: {}; the rewards start again from the first", why);
    restartSeries();
}

std::optional<double> RewardBox::minutesSinceCompletion() {
    const std::string text = keys::RewardsCompletionDateTime.get();
    const auto completed = WallClock::parseLocalText(text);
    if (!completed) {
        logError("reward box: the stored completion time \"{}\" is not a date and time", text);
        return std::nullopt;
    }
    const WallClock::TimePoint now = WallClock::now();
    const double minutes = std::chrono::duration<double, std::ratio<60>>(now - *completed).count();
    // A completion dated 90 minutes ahead gives -90. Storing the present time in its place makes
    // the wait one full period from now, not a period plus 90 minutes.
    if (minutes >= 0.0) return minutes;
    logInfo("reward box: the series was completed {:.1f} minutes from now (the phone's date went back); the wait "
            "runs from now",
            -minutes);
    keys::RewardsCompletionDateTime.set(WallClock::localText(now));
    return 0.0;
}

void RewardBox::CheckForAvailableRewards() {
    currentRewardIndex = storedInt(keys::CurrentRewardIndex, 0, TOTAL_REWARDS, 0);
    // Comparing the stored value with what storedInt made of it catches a count outside 0 to
    // TOTAL_REWARDS, which could otherwise index past the rewards.
    if (holdsOtherThanInt(keys::CurrentRewardIndex) || keys::CurrentRewardIndex.get() != currentRewardIndex)
        return startFresh("the stored progress is not a count of rewards");
    if (currentRewardIndex == TOTAL_REWARDS) {
        const std::optional<double> minutes = minutesSinceCompletion();
        if (!minutes) return startFresh("a shut box without its time");
        logInfo("Time Passed Since Last Reward: {}", *minutes);
        // The return skips the loop below, so a new series starts with no slot marked.
        if (*minutes >= waitTimeToActivateRewards) return restartSeries();
        logInfo("wait for {} Minutes", waitTimeToActivateRewards - *minutes);
        showWait(waitTimeToActivateRewards - *minutes);
    }
    // For a shut box this reaches the last slot, where MarkRewardAsCheked also disables the button
    // and shows the panel.
    for (int i = 0; i < currentRewardIndex; ++i) MarkRewardAsCheked(i);
}

void RewardBox::showWait(double minutesLeft) {
    // Rounded up, with 1 as the least: 12.3 minutes left shows 13, and 0 shows 1.
    const int whole = std::max(1, static_cast<int>(std::ceil(minutesLeft)));
    setText(noMoreRewardsText, fmt::format("NEW REWARDS IN {} MIN", whole));
}

void RewardBox::DrawRewardsUI() {
    for (int i = currentRewardIndex; i < TOTAL_REWARDS; ++i) {
        Object* slot = childAt(rewardsParent, i);
        if (!slot || slot->childCount() < 3 || static_cast<size_t>(i) >= userRewards.size()) continue;
        const UserReward& reward = userRewards[static_cast<size_t>(i)];
        if (auto* icon = slot->child(1)->getComponent<ui::Image>()) icon->picture = reward.Icon;
        if (auto* amount = slot->child(2)->getComponent<ui::Text>()) amount->text = std::to_string(reward.Amount);
    }
}

void RewardBox::UpdateRemainingRewardsTextUI() {
    const int left = TOTAL_REWARDS - currentRewardIndex;
    setText(remainingAdsBadgeText, std::to_string(left));
    setText(menuBadgeText, std::to_string(left));
    setActive(menuBadge, left > 0);
}

void RewardBox::UpdateWatchedADsTextUI() {
    setText(watchedAdsText, fmt::format("{0}/{1}", currentRewardIndex, int(TOTAL_REWARDS)));
}

void RewardBox::MarkRewardAsCheked(int rewardIndex) {
    if (Object* slot = childAt(rewardsParent, rewardIndex)) slot->setActive(false);
    if (Object* tick = childAt(rewardsCheckMarksParent, rewardIndex)) tick->setActive(true);
    // Uses the number taken, not rewardIndex, so the restoring loop sets the same value each time.
    // The cast avoids an integer division, which would give 0 until the box is full.
    if (ui::Image* fill = progressBarFill.get()) fill->SetFillAmount(float(currentRewardIndex) / TOTAL_REWARDS);
    if (rewardIndex == TOTAL_REWARDS - 1) {
        setInteractable(watchAdButton, false);
        setActive(remainingAdsBadge, false);
        setActive(noMoreRewardsPanel, true);
        currentRewardIndex = TOTAL_REWARDS;
    }
}

void RewardBox::WatchAdButtonClick() {
    SoundManager::click();
    if (pending_ || currentRewardIndex >= TOTAL_REWARDS) {
        logError("reward box: a press while {}; nothing to take", pending_ ? "the last one is still under way" : "the box is shut");
        return;
    }
    // Stays set through the wait and the bar's tween, so a second press cannot take another reward
    // before this one is paid.
    pending_ = true;
    isAdWatched = false;
    setInteractable(watchAdButton, false);
    setText(watchAdButtonText, "LOADING..");
    startSequence(watchWait());
}

Sequence RewardBox::watchWait() {
    co_await wait(uniformWait());
    isAdWatched = true;
    AdClose();
}

void RewardBox::AdClose() {
    setText(watchAdButtonText, watchAdButtonDefaultText);
    // Without a finished wait nothing is paid: the box only stops being pending and frees the
    // button if rewards remain.
    if (!isAdWatched || currentRewardIndex >= TOTAL_REWARDS) {
        pending_ = false;
        setInteractable(watchAdButton, currentRewardIndex < TOTAL_REWARDS);
        return;
    }
    isAdWatched = false;
    setInteractable(watchAdButton, false);
    // Copied before the index moves on, since RewardUser pays it after the tween.
    currentReward = userRewards[static_cast<size_t>(currentRewardIndex)];
    // Raised in memory only. If the game ends before RewardUser runs, the store still holds the
    // old count and the same reward is offered again.
    ++currentRewardIndex;
    const float from = progressBarFill ? progressBarFill->fillAmount : 0.0f;
    kits::ValueTween fill{from, float(currentRewardIndex) / TOTAL_REWARDS, kFillSeconds};
    fill.owner = Ref<Object>(object());
    Ref<ui::Image> bar = progressBarFill;
    // The callbacks run later, so they hold Refs by value and test them; a raw pointer could
    // dangle once the box or the bar is gone.
    kits::Tween::value(fill, [bar](float f) { if (ui::Image* b = bar.get()) b->SetFillAmount(f); },
                       [self = Ref<RewardBox>(this)] { if (RewardBox* b = self.get()) b->RewardUser(); });
}

// The reward, its tally and the box's count go in as one change of the store.
void RewardBox::payCurrentReward() {
    const int amount = currentReward.Amount;
    auto reward = Prefs::transaction();
    if (currentReward.RewardType == UserRewardType::Gems) {
        GameData::setGems(saturatingSum(GameData::Gems(), amount));
    } else {
        GameData::setCoins(saturatingSum(GameData::Coins(), amount));
        if (StoreScriptHandler* wallet = StoreScriptHandler::storeScript.get()) wallet->AddRandomCoins(amount);
    }
    keys::CurrentRewardIndex.set(currentRewardIndex);
    // Written together with the full count, because a full count without a readable time makes the
    // next start reset the series and skip the wait.
    if (currentRewardIndex == TOTAL_REWARDS) keys::RewardsCompletionDateTime.set(WallClock::localText(WallClock::now()));
    reward.commit();
}

void RewardBox::RewardUser() {
    payCurrentReward();
    pending_ = false;
    // Enabled before MarkRewardAsCheked, which disables it again after the last reward; the other
    // way round a shut box would keep a live button.
    setInteractable(watchAdButton, true);
    if (currentReward.RewardType == UserRewardType::Gems) {
        logInfo("<color=green>Gems Reward : +{}</color>", currentReward.Amount);
        playRewardFx(gemssRewardFx);
    } else {
        logInfo("<color=orange>Coins Reward : +{}</color>", currentReward.Amount);
        playRewardFx(coinsRewardFx);
    }
    UpdateRemainingRewardsTextUI();
    UpdateWatchedADsTextUI();
    // AdClose has already raised the index, so the reward just paid is one below it: after the
    // third reward the index is 3 and slot 2 is ticked.
    MarkRewardAsCheked(currentRewardIndex - 1);
    if (currentRewardIndex == TOTAL_REWARDS) showWait(waitTimeToActivateRewards);
}

}  // namespace furrow::game
