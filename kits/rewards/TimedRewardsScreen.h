#pragma once
// The timed rewards' strip: the waiting prize's picture and amount, the time
// left until it can be claimed ("READY!" once it can) and the claim button,
// which is live only while the prize waits. It shows the shared
// TimedRewards and looks again every second while shown.
//
//   {"type": "TimedRewardsScreen", "icon": "Icon", "amountText": "Amount",
//    "countdownText": "Countdown", "claimButton": "ClaimButton"}
#include "engine/core/Component.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Graphics.h"

namespace furrow::kits {

class TimedRewardsScreen : public Component {
public:
    Ref<ui::Image> icon;
    Ref<ui::Text> amountText;
    Ref<ui::Text> countdownText;
    Ref<ui::Button> claimButton;

    void Claim();
    void Refresh();

    void onEnable() override;

    static void reflect(Reflector<TimedRewardsScreen>& r);

private:
    Sequence everySecond();
};

}  // namespace furrow::kits
