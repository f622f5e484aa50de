/*
 * Exposes a prize's values to reflection and refuses one without a unit or with nothing to pay;
 * the picture is not checked.
 */
#include "kits/rewards/RewardEntry.h"

#include <fmt/format.h>

namespace furrow::kits {

void RewardEntry::reflect(Reflector<RewardEntry>& r) {
    r.field("unit", &RewardEntry::unit).field("amount", &RewardEntry::amount).field("picture", &RewardEntry::picture);
    r.check([](const RewardEntry& e, const Object*) -> std::optional<std::string> {
        // Tested first, so the amount's message has a unit to quote.
        if (e.unit.empty()) return std::string("a prize needs its unit (\"Coins\")");
        if (e.amount <= 0) return fmt::format("a prize of {} {} pays nothing: the amount must be above 0", e.amount, e.unit);
        return std::nullopt;
    });
}

}  // namespace furrow::kits
