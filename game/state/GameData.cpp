/*
 * Serves both tallies from static members: each accessor runs load() first, which fills the two
 * together once, and a setter then changes its member and the store in the same call.
 */
#include "game/state/GameData.h"

#include "game/state/PrefKeys.h"

namespace furrow::game {

void GameData::load() {
    if (loaded_) return;
    _coins = keys::totalCoins.get();
    _gems = keys::Gems.get();
    loaded_ = true;
}

int GameData::Coins() {
    load();
    return _coins;
}

void GameData::setCoins(int value) {
    load();
    _coins = value;
    keys::totalCoins.set(value);
}

int GameData::Gems() {
    load();
    return _gems;
}

void GameData::setGems(int value) {
    load();
    _gems = value;
    keys::Gems.set(value);
}

}  // namespace furrow::game
