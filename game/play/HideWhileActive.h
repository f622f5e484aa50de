#pragma once
// Hides other objects while its own object is shown (and shows them again
// when it is hidden or destroyed): the opening cut scene takes the screen
// from the level's HUD this way.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace furrow::game {

class HideWhileActive : public Component {
public:
    std::vector<Ref<Object>> targets;
    void onEnable() override;
    void onDisable() override;
    static void reflect(Reflector<HideWhileActive>& r);

private:
    std::vector<Ref<Object>> hidden_;
};

}  // namespace furrow::game
