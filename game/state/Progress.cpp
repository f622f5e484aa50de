/*
 * Answers questions about unlocked modes, levels and tractors straight from the stored keys and
 * writes changes back through the same keys. Nothing is cached between calls, so each answer
 * reflects the store at that moment. Flags count as set when they hold 1; level progress is a
 * single highest index that grows one step at a time.
 */
#include "game/state/Progress.h"

#include "game/state/Game_Controller.h"
#include "game/state/PrefKeys.h"

namespace furrow::game::progress {

bool isModeUnlocked(int mode) { return keys::UnlockedModeType(mode).get() == 1; }
void unlockMode(int mode) { keys::UnlockedModeType(mode).set(1); }

void openFirstMode() {
    IntPref first = keys::UnlockedModeType(1);
    // Tests presence, not value: a stored 0 stays locked, unlike ownFirstTractor, which turns a 0
    // into 1.
    if (!first.present()) first.set(1);
}

int highestUnlockedLevel(const std::string& levelKey) { return keys::levelProgress(levelKey).get(); }

bool isLevelUnlocked(const std::string& levelKey, int level) {
    return level >= 0 && level <= highestUnlockedLevel(levelKey);
}

int unlockAfterPlaying(const std::string& levelKey, int playedLevel, int levelCount) {
    IntPref key = keys::levelProgress(levelKey);
    int unlocked = key.get();
    // With 5 levels and progress 2, playing level 2 stores 3, playing level 1 changes nothing, and
    // level 4 at progress 4 stays put.
    if (playedLevel == unlocked && playedLevel < levelCount - 1) {
        key.set(unlocked + 1);
        // Read back so that the caller gets what the store holds, even if the write was refused.
        unlocked = key.get();
    }
    return unlocked;
}

bool unlockOneMoreLevel(const std::string& levelKey, int levelCount) {
    IntPref key = keys::levelProgress(levelKey);
    int unlocked = key.get();
    if (unlocked >= levelCount - 1) return false;
    key.set(unlocked + 1);
    return true;
}

int nextLevelIndex(int selected, int levelCount) { return selected < levelCount - 1 ? selected + 1 : 0; }

bool isTractorOwned(int tractor) { return keys::UnlockedPlayer(tractor).get() == 1; }
void ownTractor(int tractor) { keys::UnlockedPlayer(tractor).set(1); }

void ownFirstTractor() {
    IntPref first = keys::UnlockedPlayer(0);
    if (first.get() == 0) first.set(1);
}

namespace {
IntPref cutSceneFlag() { return IntPref{Game_Controller::Instance()->initailCutScenPref, 0}; }
}  // namespace

bool initialCutScenePlayed() { return cutSceneFlag().present(); }
void markInitialCutScenePlayed() { cutSceneFlag().set(1); }

int rewardedInterstitialCoins(int selectedLevel) {
    // Evenness is tested first, so level 6 gives 750 although it divides by 3; 9 gives 1000 and 7
    // gives 500.
    if (selectedLevel % 2 == 0) return 750;
    return selectedLevel % 3 == 0 ? 1000 : 500;
}

int addRewardedInterstitialCoins() {
    int amount = rewardedInterstitialCoins(keys::SelectedLevel.get());
    keys::Coins.add(amount);
    return amount;
}

}  // namespace furrow::game::progress
