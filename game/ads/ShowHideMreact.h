#pragma once
// The hook on a panel for the medium-rectangle banner while it is shown:
// showing or hiding the panel does nothing to the banners. The place where a
// panel's medium rectangle would go.
#include "engine/core/Component.h"

namespace furrow::game {

class ShowHideMreact : public Component {
public:
    void onEnable() override {}
    void onDisable() override {}
    static void reflect(Reflector<ShowHideMreact>&) {}
};

}  // namespace furrow::game
