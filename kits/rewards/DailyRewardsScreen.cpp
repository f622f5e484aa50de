/*
 * Draws the shared daily calendar onto the tiles, the claim button and the streak line. Refresh()
 * takes one DailyCalendar snapshot and fills them all from it, so they agree with each other. It
 * runs when the screen is enabled, on the changed signal, after a press of the button and from a
 * one-second loop. Without a shared instance the widgets stay as they are.
 */
#include "kits/rewards/DailyRewardsScreen.h"

#include <fmt/format.h>

#include "kits/rewards/Countdown.h"
#include "kits/rewards/DailyRewards.h"

namespace furrow::kits {

namespace {
// showTile() spells these names out again, so a renamed child must change in both places.
constexpr const char* kTileParts[] = {"Title", "Icon", "Amount", "Tick", "Today"};

void setText(Object* o, const std::string& text) {
    if (auto* t = o ? o->getComponent<ui::Text>() : nullptr) t->text = text;
}

// The missed day is tested first: the streak is 0 then as well, and would otherwise get the
// newcomer's line at the end.
std::string streakLine(const DailyCalendar& c) {
    if (c.streakBroken) return "You missed a day, so the calendar starts again at day 1.";
    if (c.streak >= 2) return fmt::format("{} days in a row: keep it going!", c.streak);
    if (c.streak == 1) return "Come back tomorrow for day 2!";
    return "Come back every day: each day's gift is bigger.";
}
}  // namespace

void DailyRewardsScreen::reflect(Reflector<DailyRewardsScreen>& r) {
    using S = DailyRewardsScreen;
    r.field("tiles", &S::tiles)
        .field("claimButton", &S::claimButton)
        .field("claimCaption", &S::claimCaption)
        .field("streakText", &S::streakText);
    r.op("Claim", &S::Claim).op("Refresh", &S::Refresh);
    r.check([](const S& s, const Object*) -> std::optional<std::string> {
        for (const Ref<Object>& t : s.tiles) {
            if (!t) return std::string("a day tile is missing");
            // showTile() uses Icon, Tick and Today without a null test, so a tile lacking one is
            // reported here.
            for (const char* part : kTileParts)
                if (!t->findChild(part)) return fmt::format("day tile {} has no child \"{}\"", t->path(), part);
        }
        return std::nullopt;
    });
}

void DailyRewardsScreen::onEnable() {
    Refresh();
    if (DailyRewards* d = DailyRewards::shared()) {
        // Disconnecting first keeps a screen that is shown again from being connected twice.
        d->changed.disconnect(*this);
        d->changed.connect(*this, &DailyRewardsScreen::Refresh);
    }
    startSequence(everySecond());  // ends when the screen is hidden
}

Sequence DailyRewardsScreen::everySecond() {
    for (;;) {
        co_await waitReal(1.0f);
        Refresh();
    }
}

void DailyRewardsScreen::Claim() {
    if (DailyRewards* d = DailyRewards::shared()) d->ClaimPrize();
    Refresh();
}

void DailyRewardsScreen::Refresh() {
    DailyRewards* d = DailyRewards::shared();
    if (!d) return;
    const DailyCalendar c = d->calendar();
    for (size_t i = 0; i < tiles.size(); ++i)
        if (Object* tile = tiles[i].get()) showTile(*tile, static_cast<int>(i), c);
    if (ui::Button* b = claimButton.get()) b->interactable = c.claimable;
    if (ui::Text* t = claimCaption.get()) {
        // Rounded up, so 0.4 s before midnight still reads "0:01" and not "0:00".
        const auto wait = std::chrono::ceil<std::chrono::seconds>(c.untilTomorrow).count();
        t->text = c.claimable ? fmt::format("CLAIM DAY {}", c.day + 1) : "NEXT GIFT IN " + countdownText(wait);
    }
    if (ui::Text* t = streakText.get()) t->text = streakLine(c);
}

void DailyRewardsScreen::showTile(Object& tile, int day, const DailyCalendar& c) {
    const std::optional<RewardEntry> prize = DailyRewards::shared()->GetReward(day);
    // Tiles beyond the number of prizes are hidden.
    tile.setActive(prize.has_value());
    if (!prize) return;
    setText(tile.findChild("Title"), fmt::format("DAY {}", day + 1));
    setText(tile.findChild("Amount"), std::to_string(prize->amount));
    if (auto* icon = tile.findChild("Icon")->getComponent<ui::Image>()) icon->picture = prize->picture;
    tile.findChild("Tick")->setActive(day < c.ticked);
    tile.findChild("Today")->setActive(day == c.day);
}

}  // namespace furrow::kits
