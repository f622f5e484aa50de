/*
 * Names a reward's fields for scene data and checks the amount: 0 or less returns an error text,
 * anything above passes with an empty result.
 */
#include "game/rewards/UserReward.h"

namespace furrow::game {

void UserReward::reflect(Reflector<UserReward>& r) {
    r.field("RewardType", &UserReward::RewardType).field("Icon", &UserReward::Icon).field("Amount", &UserReward::Amount);
    r.check([](const UserReward& u, const Object*) -> std::optional<std::string> {
        if (u.Amount <= 0) return "a reward of " + std::to_string(u.Amount) + " pays nothing: the amount must be above 0";
        return std::nullopt;
    });
}

}  // namespace furrow::game
