#pragma once
// The minimap's camera and route line. Put it on a top-down orthographic
// camera drawn into a corner of the screen: it hovers over `follow` (the
// player's marker) with north up, or with the way `follow` faces up when
// `headingUp` is set, and lays the route of `route` on the ground as a
// dotted line, on the minimap's own render layer so the main cameras never
// show it. `northBadge` (a UI object inside `frame`) is kept on the frame's
// edge where north is: at the top while north is up.
//
//   { "type": "Camera", "orthographic": true, "orthographicSize": 45, "depth": 5,
//     "viewport": [0.78, 0.68, 0.2, 0.28], "cullingMask": 33 },
//   { "type": "MinimapView", "follow": "/MinimapMarker", "route": "/Game#MinimapRoute" }
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Colour.h"
#include "kits/minimap/MinimapRoute.h"

namespace furrow {

class MinimapView : public Component {
public:
    Ref<Object> follow;
    Ref<MinimapRoute> route;
    // A UI rectangle the map is drawn into: the camera's viewport follows it,
    // whatever the screen's shape and safe area.
    Ref<Object> frame;
    float frameInset = 6.0f;  // pixels kept clear inside the frame's border
    Ref<Object> northBadge;
    bool headingUp = false;
    float height = 80.0f;         // metres above the followed object
    int layer = 5;                // render layer of the route dots
    float dotSpacing = 4.0f;      // metres between dots
    float dotSize = 1.6f;
    int maxDots = 160;
    Colour routeColour{1.0f, 0.85f, 0.1f, 1.0f};

    void onLateUpdate() override;
    static void reflect(Reflector<MinimapView>& r);

    // The dots drawn at the last update, world positions (for tests).
    const std::vector<glm::vec3>& dots() const { return dots_; }

private:
    void fitViewport();
    void placeNorthBadge(float yawDegrees);
    void layDots();

    std::vector<glm::vec3> dots_;
    std::vector<Ref<Object>> pool_;
};

}  // namespace furrow
