#pragma once
// The reward box's own tally of coins and gems ("totalCoins", "Gems").
// Only the reward box adds to it. Reads always come from the settings store,
// so the tally can never drift from what is stored; the fields keep the
// value last read or written.
namespace furrow::game {

class GameData {
public:
    static int Coins();
    static void setCoins(int value);
    static int Gems();
    static void setGems(int value);

private:
    static inline int _coins = 0;
    static inline int _gems = 0;
};

}  // namespace furrow::game
