#pragma once
// The reward box's own tally of coins and gems ("totalCoins", "Gems").
// Only the reward box adds to it. The tally is read from the settings store
// the first time GameData is used and kept from then on; every change is
// written through at once, so the store and the tally never disagree.
namespace furrow::game {

class GameData {
public:
    static int Coins();
    static void setCoins(int value);
    static int Gems();
    static void setGems(int value);

    // Forgets the loaded tally so the next use reads the store again. Tests
    // only: the game loads it once per process.
    static void unloadForTests() { loaded_ = false; }

private:
    static void load();
    static inline bool loaded_ = false;
    static inline int _coins = 0;
    static inline int _gems = 0;
};

}  // namespace furrow::game
