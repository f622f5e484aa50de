#pragma once
// The direction pointer: an arrow hovering in the view that points at the
// next waypoint of the route, with the distance to it in metres under it
// ("120 m"), the way driving games show the way on. It hovers at the middle
// of a HUD rectangle (`spot`), whatever camera the player looks through and
// whatever the screen's shape, leaning back so it reads from above. It
// turns on to the following waypoint once the player is within
// `passRadius` of one (`joinRadius` of the point where the route gets onto
// the roads), shows the last leg (to the destination itself) in its
// own colour, and hides with its spot (cut scenes, loading) or once the
// player is at the destination.
//
//   { "name": "RoutePointer", "components": [
//       { "type": "RoutePointer", "route": "/Game", "spot": "/UI/HUD/PointerSpot",
//         "distanceText": "/UI/HUD/PointerSpot/Distance", "arrow": "Arrow" }],
//     "children": [{ "name": "Arrow", "components": [{ "type": "MeshRenderer", "model": "route_pointer", "layer": 1 }] }] }
#include <optional>
#include <string>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Colour.h"
#include "kits/minimap/MinimapRoute.h"

namespace furrow {

namespace ui {
class Text;
}
class Camera;

class RoutePointer : public Component {
public:
    Ref<MinimapRoute> route;
    Ref<Object> spot;            // HUD rectangle the arrow hovers over
    Ref<ui::Text> distanceText;  // "120 m"
    Ref<Object> arrow;           // the arrow's model, pointing along its +Z
    float viewDistance = 6.0f;   // metres from the camera to the arrow
    float elevation = 55.0f;     // degrees above the arrow's plane it is seen from
    float passRadius = 9.0f;     // metres: a waypoint this near counts as reached
    // Off the roads, the route's first point after the player is where it
    // joins them: it counts as reached only this near (about half a road's width and a
    // little), so off the road the arrow leads
    // onto it first rather than across the verge to the next crossing.
    float joinRadius = 4.5f;
    float arriveRadius = 2.5f;   // metres: at the destination, nothing to point at
    float turnSpeed = 300.0f;    // degrees a second the arrow swings round at most
    Colour onTheWay = colourFromHex(0xffc400);  // pointing at a waypoint
    Colour lastLeg = colourFromHex(0x46d160);   // pointing at the destination

    // Where the arrow points: the waypoint, and whether it is the destination;
    // empty while it shows nothing.
    std::optional<glm::vec3> waypoint() const { return waypoint_; }
    bool lastLegShown() const { return lastLeg_; }
    // Degrees from +Z towards +X the arrow points on the ground (it swings
    // towards the waypoint's bearing at turnSpeed); empty while hidden.
    std::optional<float> heading() const { return heading_; }

    // The text for a distance: whole metres up to 20, then 5 m steps up to
    // 100, then 10 m steps.
    static std::string metres(float distance);

    void onLateUpdate() override;
    static void reflect(Reflector<RoutePointer>& r);

private:
    // The waypoint to point at from `at` along the route: the first one
    // beyond passRadius, else the destination.
    void pick(const std::vector<glm::vec3>& path);
    void place(const Camera& camera);
    void show(bool shown);

    std::optional<glm::vec3> waypoint_;
    bool lastLeg_ = false;
    std::optional<float> heading_;  // degrees the arrow points, turning towards the waypoint's bearing
};

}  // namespace furrow
