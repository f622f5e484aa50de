/*
 * Each late update picks the next route point worth showing, then poses a world-space arrow so
 * that it appears at a UI spot, and writes the distance to that point. The pick must come before
 * the placing, which reads the waypoint without checking it. When something needed is absent or
 * the player has arrived, arrow and text are hidden and the smoothed heading is dropped.
 */
#include "kits/minimap/RoutePointer.h"

#include <cmath>

#include <fmt/format.h>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Engine.h"
#include "engine/platform/Platform.h"
#include "engine/render/RenderComponents.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphics.h"
#include "engine/ui/UiSystem.h"

namespace furrow {

namespace {
float flat(glm::vec3 a, glm::vec3 b) { return glm::distance(glm::vec2(a.x, a.z), glm::vec2(b.x, b.z)); }

// Degrees from +Z towards +X of the way from a to b on the ground.
float bearing(glm::vec3 a, glm::vec3 b) { return glm::degrees(std::atan2(b.x - a.x, b.z - a.z)); }

// `from` turned towards `to` by at most `step` degrees, the short way round.
float turnTowards(float from, float to, float step) {
    // The remainder lies within -180 to 180, which gives the short way: from 350 to 10 is +20, so
    // a step of 5 gives 355. The heading may grow past 360 without harm, as only differences are
    // used.
    const float d = std::remainder(to - from, 360.0f);
    return std::fabs(d) <= step ? to : from + std::copysign(step, d);
}
}  // namespace

void RoutePointer::reflect(Reflector<RoutePointer>& r) {
    r.field("route", &RoutePointer::route)
        .field("spot", &RoutePointer::spot)
        .field("distanceText", &RoutePointer::distanceText)
        .field("arrow", &RoutePointer::arrow)
        .field("viewDistance", &RoutePointer::viewDistance)
        .field("elevation", &RoutePointer::elevation)
        .field("passRadius", &RoutePointer::passRadius)
        .field("joinRadius", &RoutePointer::joinRadius)
        .field("arriveRadius", &RoutePointer::arriveRadius)
        .field("turnSpeed", &RoutePointer::turnSpeed)
        .field("onTheWay", &RoutePointer::onTheWay)
        .field("lastLeg", &RoutePointer::lastLeg);
}

std::string RoutePointer::metres(float distance) {
    const float d = std::max(distance, 0.0f);
    // Coarser steps further off keep the figure from flickering: 47 reads as 45 m, 98 as 100 m and
    // 253 as 250 m.
    const float step = d < 20.0f ? 1.0f : d < 100.0f ? 5.0f : 10.0f;
    return fmt::format("{} m", static_cast<int>(std::round(d / step) * step));
}

void RoutePointer::pick(const std::vector<glm::vec3>& path) {
    waypoint_.reset();
    lastLeg_ = false;
    if (path.size() < 2) return;
    const glm::vec3 from = path.front();
    // Within the arrival radius no waypoint is set, and that hides the pointer.
    if (flat(from, path.back()) < arriveRadius) return;
    // Takes the first point outside its radius, so points the player has all but reached are
    // passed over. The last point is taken at whatever distance. The joining test describes the
    // latest route() call, so the path must come from that call.
    for (size_t i = 1; i < path.size(); ++i)
        if (i + 1 == path.size() || flat(from, path[i]) > (i == 1 && route->joinsRoads() ? joinRadius : passRadius)) {
            waypoint_ = path[i];
            lastLeg_ = i + 1 == path.size();
            return;
        }
}

void RoutePointer::show(bool shown) {
    if (arrow && arrow->activeSelf() != shown) arrow->setActive(shown);
    if (distanceText && distanceText->object().activeSelf() != shown) distanceText->object().setActive(shown);
    // Without a heading, the next showing starts straight at its target instead of swinging round
    // from an old one.
    if (!shown) heading_.reset();
}

// At the spot's middle, `viewDistance` along the ray through it, pointing at
// the waypoint's bearing and leaned back towards the camera so the arrow is
// seen from `elevation` degrees above its plane.
void RoutePointer::place(const Camera& camera) {
    auto* rect = spot->getComponent<ui::RectTransform>();
    // A spot shown this frame has not been laid out yet.
    if (rect && rect->screenRect().empty())
        if (ui::UiSystem* ui = ui::UiSystem::of(engine())) ui->layout();
    const glm::vec2 screen = Platform::screenSize();
    const glm::vec2 centre = rect ? rect->screenRect().centre() : screen * 0.5f;
    const Ray ray = camera.screenPointToRay(centre, glm::ivec2(screen));
    const glm::vec3 flatView(ray.direction.x, 0.0f, ray.direction.z);
    if (glm::length(flatView) < 1e-4f) return;  // straight down: no way to lean
    const float target = bearing(route->route().front(), *waypoint_);
    // Real frame time makes the turn speed degrees per real second, whatever the frame rate.
    heading_ = heading_ ? turnTowards(*heading_, target, turnSpeed * static_cast<float>(engine().clock().realFrameTime()))
                        : target;
    const glm::vec3 right = glm::normalize(glm::cross(glm::vec3(0, 1, 0), flatView));
    const float lookingDown = glm::degrees(std::asin(std::clamp(-ray.direction.y, -1.0f, 1.0f)));
    const glm::quat yaw = glm::angleAxis(glm::radians(*heading_), glm::vec3(0, 1, 0));
    // With the ray 30 degrees down and an elevation of 50, the lean is -20: the arrow's far side
    // rises by 20 degrees, and its plane is seen from 50.
    const glm::quat lean = glm::angleAxis(glm::radians(lookingDown - elevation), right);
    Transform& t = arrow->transform();
    t.setPosition(ray.origin + ray.direction * viewDistance);
    // The yaw applies first and the lean second, about the view's own right, so the tilt towards
    // the camera is the same for every bearing.
    t.setRotation(lean * yaw);
}

void RoutePointer::onLateUpdate() {
    if (!route || !spot || !arrow || !spot->activeInHierarchy()) return show(false);
    const std::vector<glm::vec3>& path = route->route();
    pick(path);
    auto* mesh = arrow->getComponent<MeshRenderer>();
    Camera* camera = Camera::topmost(engine(), mesh ? mesh->layer : 0);
    if (!waypoint_ || !camera) return show(false);
    show(true);
    place(*camera);
    if (mesh) mesh->setColour(lastLeg_ ? lastLeg : onTheWay);
    // This is the straight ground distance to the waypoint, not the length of the route left.
    if (distanceText) distanceText->text = metres(flat(path.front(), *waypoint_));
}

}  // namespace furrow
