#pragma once
// Every key the game keeps in the settings store, with its type and the value
// a reader gets while the key is absent. Nothing else in the game spells a
// key name: screens use these descriptors (keys::SelectedLevel.get(), ...).
//
// Booleans are ints 0/1. Composed keys are a fixed prefix followed by a plain
// decimal number ("UnlockedModeType_2", "UnlockedPlayer0").
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "engine/settings/SettingsStore.h"

namespace furrow::game {

// An int key. A stored value of another type, or outside [min, max], is
// refused: get() gives `fallback` (one error line per key), and add() and
// take() set the row aside and start again from `fallback`.
struct IntPref {
    std::string name;
    std::int32_t fallback = 0;
    std::int32_t min = std::numeric_limits<std::int32_t>::min();
    std::int32_t max = std::numeric_limits<std::int32_t>::max();

    IntRule rule() const { return {fallback, min, max}; }
    std::int32_t get() const;
    // The stored int as it is (no rule), with a reader-specific default
    // (mode selection reads "CurrentMode" as 1); another type reads as it.
    std::int32_t get(std::int32_t readerDefault) const;
    // A value outside [min, max] is refused with an error line; returns whether it was written.
    bool set(std::int32_t value) const;
    // Adds in one step in the store, stopping at [min, max]; the new value.
    std::int32_t add(std::int32_t delta) const;
    // Takes `amount` in one step of the store when what is left stays at
    // `min` or above; the new value, or nothing (and nothing written).
    std::optional<std::int32_t> take(std::int32_t amount) const;
    // Presence, whatever the value (a stored 0 counts).
    bool present() const;
};

struct FloatPref {
    std::string name;
    float fallback = 0.0f;

    float get() const;
    void set(float value) const;
    bool present() const;
};

struct StringPref {
    std::string name;
    std::string fallback;
    // When set, the default is computed at read time instead.
    std::string (*dynamicFallback)() = nullptr;

    std::string get() const;
    void set(const std::string& value) const;
    bool present() const;
};

namespace keys {

// ---- progress and selection ----
// Selected mode, 1-based (1 to 4). Mode selection reads it with default 1.
inline const IntPref CurrentMode{"CurrentMode", 0};
// Index (0-based) of the level to play within the current mode.
inline const IntPref SelectedLevel{"SelectedLevel", 0};
// Highest unlocked level of the level-model controller.
inline const IntPref TotalLevelsUnlocked{"TotalLevelsUnlocked", 0};
// Index of the chosen tractor in the vehicle store.
inline const IntPref currentSelectedPlayer{"currentSelectedPlayer", 0};
// 0 = farmer on foot, 1 = driving.
inline const IntPref currentPlayerType{"currentPlayerType", 0};
// Presence = the opening cut scene has been shown (the hub holds this name).
inline const IntPref InitialCutScenePlayed{"InitialCutScenePlayed", 0};
// 0 = show the joystick hint when a level starts on foot.
inline const IntPref JoystickTutorial{"JoystickTutorial", 0};
// 1 = a gameplay scene has been entered since the main menu last opened.
inline const IntPref ComingFromGP{"ComingFromGP", 0};
// Levels played to their end (won or failed), counted up by the level results;
// interstitials wait for the first.
inline const IntPref LevelsPlayed{"LevelsPlayed", 0};
// 1 = the player pressed rate-now once.
inline const IntPref RateUs{"RateUs", 0};

// 1 = mode n (1 to 4) is unlocked.
inline constexpr const char* kUnlockedModeTypePrefix = "UnlockedModeType_";
IntPref UnlockedModeType(int mode);
// 1 = tractor n (0-based) is owned.
inline constexpr const char* kUnlockedPlayerPrefix = "UnlockedPlayer";
IntPref UnlockedPlayer(int tractor);

// Per-mode level progress: index of the highest unlocked level of a mode.
// Each level-selection screen names its key; these are the names the menus
// use: "TotalLevelsUnlockedMode1" to "...Mode3", and for mode 4 the key its
// level-model controller raises, "TotalLevelsUnlocked".
inline constexpr const char* kLevelProgressPrefix = "TotalLevelsUnlockedMode";
IntPref TotalLevelsUnlockedMode(int mode);  // mode 1 to 4
// The progress key of a given name (as carried by the hub), default 0.
IntPref levelProgress(const std::string& keyName);

// Key names that scene data supplies, checked against the table above when
// the data loads (a misspelt name would otherwise start a new key): what is
// wrong with `name` as the value of `field`, or nothing.
std::optional<std::string> levelProgressKeyProblem(std::string_view field, const std::string& name);
std::optional<std::string> cutSceneFlagProblem(std::string_view field, const std::string& name);

// ---- wallet and rewards ----
// The coin wallet, never below 0. Only the wallet component reads or writes it.
inline const IntPref TotalCoinsEarned{"TotalCoinsEarned", 0, 0};
// 1 = the first-run coin grant has been made.
inline const IntPref FirstTimeComing_1{"FirstTimeComing_1", 0};
// Reward-box tallies (counts, never below 0).
inline const IntPref totalCoins{"totalCoins", 0, 0};
inline const IntPref Gems{"Gems", 0, 0};
// Tally of coins from rewarded interstitial adverts.
inline const IntPref Coins{"Coins", 0, 0};
// Total of all timed-reward amounts claimed (saved explicitly after each claim).
inline const IntPref MY_REWARD_KEY{"MY_REWARD_KEY", 0, 0};
// Reward-box rewards taken in the current cycle, 0 to 6 (6 = waiting).
inline const IntPref CurrentRewardIndex{"CurrentRewardIndex", 0};
// Local date and time the sixth reward was taken ("YYYY-MM-DD HH:MM:SS");
// empty when the wait is over; absent reads as the current local time.
extern const StringPref RewardsCompletionDateTime;
// Moment of the last spin-wheel win in the 64-bit local date form, as
// decimal text (game/rewards/DateBinary.h); empty = no cooldown.
inline const StringPref LastWatchedTime{"LastWatchedTime", ""};

// ---- audio and display ----
inline const FloatPref SFXVol{"SFXVol", 1.0f};
inline const FloatPref MusicVol{"MusicVol", 1.0f};
inline const FloatPref ListnerVol{"ListnerVol", 1.0f};
inline const IntPref Graphic_Quality{"Graphic_Quality", 0};

// ---- consent and profile ----
// 1 = the splash privacy question was accepted.
inline const IntPref consent{"consent", 0};
// 1 = the profile screen's consent step has been answered.
inline const IntPref Consents{"Consents", 0};
// 1 = the profile still has to be filled in (the splash creates it as 1).
inline const IntPref Profile{"Profile", 0};
// What the player entered on the profile screen (the main menu greets them
// by name). Written once, when the profile is confirmed; cleaned of control
// and direction characters and cut to the form's lengths before storing.
inline const StringPref PlayerName{"PlayerName", ""};
inline const IntPref PlayerAge{"PlayerAge", 0};
inline const StringPref PlayerGender{"PlayerGender", ""};  // "Male" or "Female"
inline const StringPref PlayerCountry{"PlayerCountry", ""};

}  // namespace keys

}  // namespace furrow::game
