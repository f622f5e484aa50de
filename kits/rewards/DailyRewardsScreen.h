#pragma once
// The daily rewards' calendar screen: one tile per day with its prize, days
// claimed in the current run ticked, today's tile lit, the claim button
// (or, once today's prize is taken, the wait until tomorrow's), and a line
// about the streak, which says so when a missed day has started the
// calendar again. It shows the shared DailyRewards and looks again every
// second while shown.
//
// Each tile's children, by name: "Title" (Text: DAY n), "Icon" (Image: the
// prize's picture), "Amount" (Text), "Tick" (shown once claimed), "Today"
// (shown on today's tile).
//
//   {"type": "DailyRewardsScreen", "tiles": ["Days/Day1", ...], "claimButton": "ClaimButton",
//    "claimCaption": "ClaimButton/Label", "streakText": "Streak"}
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Graphics.h"

namespace furrow::kits {

struct DailyCalendar;

class DailyRewardsScreen : public Component {
public:
    std::vector<Ref<Object>> tiles;
    Ref<ui::Button> claimButton;
    Ref<ui::Text> claimCaption;
    Ref<ui::Text> streakText;

    // Bound to the claim button.
    void Claim();
    // Shows what the calendar holds now.
    void Refresh();

    void onEnable() override;

    static void reflect(Reflector<DailyRewardsScreen>& r);

private:
    Sequence everySecond();
    void showTile(Object& tile, int day, const DailyCalendar& c);
};

}  // namespace furrow::kits
