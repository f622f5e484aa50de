#pragma once
// The rules over the stored progress: which modes, levels and tractors are
// open, how level progress grows, and the level wrap.
#include <string>

namespace furrow::game::progress {

// ---- modes (1 to 4) ----
bool isModeUnlocked(int mode);  // "UnlockedModeType_<mode>" holds 1
void unlockMode(int mode);
// Mode selection opening: mode 1 is created unlocked when its key is absent.
void openFirstMode();

// ---- levels of one mode, under that mode's progress key ----
// Index of the highest unlocked level (0 = only the first level is open).
int highestUnlockedLevel(const std::string& levelKey);
bool isLevelUnlocked(const std::string& levelKey, int level);
// After completing or skipping `playedLevel`: progress grows by exactly one,
// and only when the played level is the highest unlocked one and not the
// mode's last level, so replaying an earlier level never unlocks anything.
// Returns the stored progress afterwards.
int unlockAfterPlaying(const std::string& levelKey, int playedLevel, int levelCount);
// The unlock video of the level screen: one more level, never past the mode's
// last one. Returns true when a level was opened.
bool unlockOneMoreLevel(const std::string& levelKey, int levelCount);
// The level after `selected`; 0 after the mode's last level.
int nextLevelIndex(int selected, int levelCount);

// ---- tractors (0-based) ----
bool isTractorOwned(int tractor);  // "UnlockedPlayer<tractor>" holds 1
void ownTractor(int tractor);
// Vehicle store opening: tractor 0 is owned from the start.
void ownFirstTractor();

// ---- the opening cut scene, under the key the hub names ----
// Presence counts: any stored value, even 0, means it has been shown.
bool initialCutScenePlayed();
void markInitialCutScenePlayed();

// ---- rewarded interstitial tally ("Coins") ----
// Coins one rewarded interstitial adds for a level index: 750 when even,
// 1000 when odd and a multiple of 3, 500 when odd otherwise.
int rewardedInterstitialCoins(int selectedLevel);
// Adds that amount for the stored "SelectedLevel"; returns the amount added.
int addRewardedInterstitialCoins();

}  // namespace furrow::game::progress
