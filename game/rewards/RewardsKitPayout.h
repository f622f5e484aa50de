#pragma once
// Pays the rewards kit's daily and timed prizes into the coin wallet: a
// prize in "Coins" is added to the wallet inside the kit's claim, so the
// claim and the coins are kept together. It listens for as long as it lives
// (on the kit's object in the main menu), whatever screen is shown.
#include "engine/core/Component.h"

namespace furrow::kits {
struct RewardEntry;
}

namespace furrow::game {

class RewardsKitPayout : public Component {
public:
    static constexpr const char* kCoins = "Coins";

    void onStart() override;

    static void reflect(Reflector<RewardsKitPayout>& r);

private:
    void payDaily(int day);
    void payTimed(int index);
    void pay(const kits::RewardEntry& prize, const char* from);
};

}  // namespace furrow::game
