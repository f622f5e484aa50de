#include "game/state/GameData.h"

#include "game/state/PrefKeys.h"

namespace furrow::game {

int GameData::Coins() { return _coins = keys::totalCoins.get(); }

void GameData::setCoins(int value) {
    _coins = value;
    keys::totalCoins.set(value);
}

int GameData::Gems() { return _gems = keys::Gems.get(); }

void GameData::setGems(int value) {
    _gems = value;
    keys::Gems.set(value);
}

}  // namespace furrow::game
