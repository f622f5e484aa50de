#pragma once
// A fixed hop to the main menu: 3 s of game time after it starts, scene 1
// loads. No scene of the game needs it; it is there for a scene that should
// lead to the main menu on its own (a publisher's logo, a test scene).
#include "engine/core/Component.h"

namespace furrow::game {

class LoadingManager : public Component {
public:
    float delay = 3.0f;

    void onStart() override;
    static void reflect(Reflector<LoadingManager>& r);

private:
    Sequence Hop();
};

}  // namespace furrow::game
