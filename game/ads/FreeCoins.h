#pragma once
// The free-coins video offer that the main menu, mode selection, the vehicle
// store and the level's result screens all make: ask the ad manager for a
// rewarded video whose reward, the screen's RewardFreeCoins, pays one
// video's coins (the wallet's rewardPerVideo). The coin labels listen to the
// wallet, so nobody refreshes them after paying.
#include <string_view>

#include "game/ads/AdService.h"

namespace furrow::game {

// The pop-up texts; {} is the number of coins.
inline constexpr std::string_view kMenuFreeCoinsText = "You Got {} Coins";
inline constexpr std::string_view kLevelFreeCoinsText = "YOU GOT {} COINS";

// Asks for the video with the screen's reward. False, with an error line
// naming `screen`, when there is no ad manager or no wallet to pay from.
bool offerFreeCoins(std::string_view screen, RewardAction reward, std::string_view text, BannersHandling banners);
// The reward's payment: one video's coins into the wallet.
void payFreeCoins();

}  // namespace furrow::game
