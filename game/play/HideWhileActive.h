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

// Turns its object about its up axis at a steady rate on the game clock
// (coins waiting to be picked up).
class Spinner : public Component {
public:
    float degreesPerSecond = 90.0f;
    void onUpdate() override;
    static void reflect(Reflector<Spinner>& r);
};

}  // namespace furrow::game
