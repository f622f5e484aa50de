/*
 * Asks for a rewarded video and pays its coins, looking up the wallet afresh at each step; if it
 * is gone by payment time, nothing is paid.
 */
#include "game/ads/FreeCoins.h"

#include <fmt/format.h>

#include "engine/platform/Log.h"
#include "game/state/StoreScriptHandler.h"

namespace furrow::game {

bool offerFreeCoins(std::string_view screen, RewardAction reward, std::string_view text, BannersHandling banners) {
    AdService* ads = AdService::live();
    StoreScriptHandler* wallet = StoreScriptHandler::storeScript.get();
    if (!ads || !wallet) {
        logError("{}: free coins need {}; not offered", screen, ads ? "the wallet" : "an ad manager");
        return false;
    }
    // The text arrives at run time, so fmt needs runtime() to accept it. With rewardPerVideo at
    // 100, "You Got {} Coins" becomes "You Got 100 Coins".
    ads->ShowRewardedAds(std::move(reward), fmt::format(fmt::runtime(text), wallet->rewardPerVideo), banners);
    return true;
}

void payFreeCoins() {
    if (StoreScriptHandler* wallet = StoreScriptHandler::storeScript.get()) wallet->AddRewardedCoins();
}

}  // namespace furrow::game
