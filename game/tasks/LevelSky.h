#pragma once
// A level's own light and sky (a night run, a misty morning): while the
// level's object is active, the farm's sun and sky are switched off so the
// level's Light and Environment, on its own objects, light the world; they
// come back when the level ends.
//
//   {"type": "LevelSky", "dayLight": "/World/Sun", "daySky": "/World/Sky"}
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/RenderComponents.h"

namespace furrow::game {

class LevelSky : public Component {
public:
    Ref<Light> dayLight;
    Ref<Environment> daySky;

    void onEnable() override;
    void onDisable() override;
    static void reflect(Reflector<LevelSky>& r);
};

}  // namespace furrow::game
