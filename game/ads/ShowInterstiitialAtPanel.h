#pragma once
// The hook on a panel for an interstitial when it is shown: it schedules a
// call one second of real time later whose action is empty, so showing the
// panel shows no ad, changes no banner and leaves the game clock alone. The
// place where a panel's interstitial would go.
#include "engine/core/Component.h"

namespace furrow::game {

class ShowInterstiitialAtPanel : public Component {
public:
    void onEnable() override;
    static void reflect(Reflector<ShowInterstiitialAtPanel>&) {}
};

}  // namespace furrow::game
