#pragma once
// How a level ends on screen: the status sequence that turns a won or failed
// level into the victory banner and the complete or failed dialogue, the
// level reward paid into the wallet with its star and counter animations,
// the unlock of the next level, the rewarded-video offers (double reward,
// skip level, revive, free coins), the rate-us panel and the coin counter of
// coin checkpoints.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Hold.h"
#include "engine/core/Ref.h"
#include "game/util/Ui.h"

namespace furrow::game {

class LevelController;
class LevelLoading;

class LevelResults : public Component {
public:
    static constexpr int kCounterStep = 25;  // the reward counters count in 25s
    static constexpr float kFailedSpeed = 0.01f;  // the world behind the failed dialogue

    Ref<Object> completeScreen;
    Ref<Object> failedScreen;
    Ref<Object> victoryScreen;
    Ref<Object> rateUsScreen;
    Ref<Object> completeStarAnimations;
    Ref<Object> coinsParticalAnimations;
    Ref<Text> levelRewardEarned;
    Ref<Text> totalCoinsEarned;
    Ref<Text> gameOverAllCoins;  // the coin bar: shows the wallet
    Ref<Object> doubleRewardBtn;
    Ref<Object> skipLevelBtn;
    Ref<Object> failedReviveOffer;  // the failed screen's revive, offered when the time ran out
    // The store page the rate button opens; the app's identifier is appended.
    std::string storePageUrl = "https://play.google.com/store/apps/details?id=";
    int totalLevelsUnlocked = 0;  // the mode's highest unlocked level
    int levelRewardCoins = 0;     // this level's reward (doubled after the double-reward video)
    int totalCoins = 0;           // the wallet right after the reward

    void onStart() override;

    void levelFail_CompleteStatusEvent(bool won);
    void levelCompleteDialoug();
    void levelFailedDialoug();
    void next();
    void ShowDoubleCoinsRewardVideo();
    void ShowSkipLevelRewardedVideo();
    void ShowReviveRewardedVideo();
    void ShowRewardedCoinsVideo();
    void RateNow();
    void RateCancleBtnPressed();
    void OpenMoreapps(std::string url);
    void StartCompletePanelAnimations();
    void delayedCoinAdder(int rewardAmount);
    void delayedTotalCoinAdder();
    void updateCoins();
    // The rewards the ad manager pays once a video has been watched.
    void DoubleTheReward();
    void SkipLevelReward();
    void ReviveReward();
    void RewardFreeCoins();
    // Lets the clock run again (leaving the level, or the next one).
    void releaseClock() { failedHold_.release(); }

    static void reflect(Reflector<LevelResults>& r);

private:
    Sequence StatusSequence(bool won);
    Sequence StarSequence();
    Sequence CountUp(Ref<Text> label, int upTo);
    Sequence CoinAdder(int n);
    Sequence RateThenComplete();
    void unlockNextLevel();
    void continueFailedLevel(LevelController& c);
    void offerToDouble();
    LevelLoading* loading() const;
    void showCoins(int coins);
    Hold failedHold_;            // held while the failed dialogue is up
    SequenceHandle coinCount_;  // a checkpoint's coins counting up on the coin bar
};

}  // namespace furrow::game
