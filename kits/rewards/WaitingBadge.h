#pragma once
// A badge on a menu button that shows while a daily or a timed prize is
// waiting (whichever of the two it is told to watch), so a player sees from
// the menu that there is something to collect. It looks once a second while
// shown and at once after a claim.
//
//   {"type": "WaitingBadge", "badge": "Badge", "daily": true, "timed": true}
#include "engine/core/Component.h"

namespace furrow::kits {

class WaitingBadge : public Component {
public:
    Ref<Object> badge;
    bool daily = true;
    bool timed = true;

    void Refresh();
    // Something is waiting among what this badge watches.
    bool waiting() const;

    void onEnable() override;

    static void reflect(Reflector<WaitingBadge>& r);

private:
    Sequence everySecond();
};

}  // namespace furrow::kits
