#pragma once
// The minimap's two ways of showing the farm: north up (the marker turns) or
// turning with the player (the marker always points up). A tap on the map
// switches between them; the choice is kept in the settings store
// ("MinimapHeadingUp") for every later level.
//
//   { "type": "MinimapHeading", "view": "/Cameras/MinimapCamera" }
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace furrow {
class MinimapView;
}

namespace furrow::game {

class MinimapHeading : public Component {
public:
    Ref<MinimapView> view;

    void onStart() override;
    void ToggleHeadingUp();

    static void reflect(Reflector<MinimapHeading>& r);
};

}  // namespace furrow::game
