/*
 * Each late update fits the map camera to its UI frame, sets it above the followed object looking
 * down, moves the north badge and lays the route as dots. One yaw turns both the camera and the
 * badge, so the two agree. The dots are first worked out as positions, then shown through a pool
 * of objects that grows to the longest route met and hides what it does not need.
 */
#include "kits/minimap/MinimapView.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Engine.h"
#include "engine/platform/Platform.h"
#include "engine/render/RenderComponents.h"
#include "engine/ui/Canvas.h"

namespace furrow {

void MinimapView::reflect(Reflector<MinimapView>& r) {
    r.field("follow", &MinimapView::follow)
        .field("route", &MinimapView::route)
        .field("frame", &MinimapView::frame)
        .field("frameInset", &MinimapView::frameInset)
        .field("northBadge", &MinimapView::northBadge)
        .field("headingUp", &MinimapView::headingUp)
        .field("height", &MinimapView::height)
        .field("layer", &MinimapView::layer)
        .field("dotSpacing", &MinimapView::dotSpacing)
        .field("dotSize", &MinimapView::dotSize)
        .field("maxDots", &MinimapView::maxDots)
        .field("routeColour", &MinimapView::routeColour);
}

void MinimapView::fitViewport() {
    // Until the frame has been laid out its width is zero, and the camera keeps the viewport it
    // had.
    if (frame)
        if (auto* rect = frame->getComponent<ui::RectTransform>(); rect && rect->screenRect().width > 0)
            if (auto* cam = object().getComponent<Camera>()) {
                const glm::vec2 screen = Platform::screenSize();
                const Rect& r = rect->screenRect();
                // Pixels become fractions of the screen: on 1000 x 500, a frame at (700, 300)
                // sized 200 x 100 with inset 6 gives 0.706, 0.612, 0.188, 0.176.
                cam->viewport = {(r.x + frameInset) / screen.x, (r.y + frameInset) / screen.y,
                                 (r.width - 2 * frameInset) / screen.x, (r.height - 2 * frameInset) / screen.y};
            }
}

// North on the frame's edge, seen from its middle: straight up at yaw 0,
// to the left when the map turns with a player facing east.
void MinimapView::placeNorthBadge(float yawDegrees) {
    auto* badge = northBadge ? northBadge->getComponent<ui::RectTransform>() : nullptr;
    auto* box = frame ? frame->getComponent<ui::RectTransform>() : nullptr;
    if (!badge || !box) return;
    const glm::vec2 half = box->sizeDelta * 0.5f;
    const float a = glm::radians(-yawDegrees);
    const glm::vec2 d(std::sin(a), std::cos(a));
    // Stretches the unit direction until it meets the nearer side of the box. With half sizes 100
    // and 50, yaw 90 puts the badge at (-100, 0) and yaw 45 at (-50, 50).
    const float reach = 1.0f / std::max(std::fabs(d.x) / half.x, std::fabs(d.y) / half.y);
    badge->anchorMin = badge->anchorMax = {0.5f, 0.5f};
    badge->anchoredPosition = d * reach;
}

void MinimapView::onLateUpdate() {
    fitViewport();
    Transform& t = object().transform();
    float yaw = 0.0f;
    if (follow) {
        const glm::vec3 p = follow->transform().position();
        t.setPosition({p.x, p.y + height, p.z});
        const glm::vec3 f = follow->transform().forward();
        // Something facing straight up or down has no heading on the ground, so yaw stays 0 and
        // north stays up.
        if (headingUp && glm::length(glm::vec2(f.x, f.z)) > 1e-3f) yaw = glm::degrees(std::atan2(f.x, f.z));
    }
    // Straight down, north (+Z) or the way the player faces at the top of the picture.
    t.setRotation(glm::angleAxis(glm::radians(yaw), glm::vec3(0, 1, 0)) * glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0)));
    placeNorthBadge(yaw);
    layDots();
}

void MinimapView::layDots() {
    dots_.clear();
    static const std::vector<glm::vec3> kNoRoute;
    const std::vector<glm::vec3>& path = route ? route->route() : kNoRoute;
    for (size_t i = 1; i < path.size() && static_cast<int>(dots_.size()) < maxDots; ++i) {
        const glm::vec3 a = path[i - 1], b = path[i];
        const float len = glm::distance(a, b);
        // Spacing starts afresh at each corner: 10 m at a spacing of 4 gives dots at 0, 4 and 8,
        // and the corner itself is the next segment's first dot. A segment of no length lays none,
        // which also avoids dividing by zero.
        for (float d = 0; d < len && static_cast<int>(dots_.size()) < maxDots; d += dotSpacing)
            dots_.push_back(a + (b - a) * (d / len));
    }
    // No segment lays its own end, so the destination is added here if the cap leaves room.
    if (!path.empty() && static_cast<int>(dots_.size()) < maxDots) dots_.push_back(path.back());

    // Dots are pooled objects under the view's own object; unused ones hide.
    Object* holder = object().findChild("RouteDots");
    if (!holder) holder = &engine().createObject("RouteDots", &object());
    // Size, layer and colour are set only when a dot is made; later changes to those fields do not
    // reach dots already in the pool.
    while (pool_.size() < dots_.size()) {
        Object& dot = engine().createObject("Dot", holder);
        auto* mr = dot.addComponent<MeshRenderer>();
        mr->shape = "cylinder";
        mr->size = {dotSize, 0.2f, dotSize};
        mr->segments = 10;
        mr->layer = layer;
        mr->material.colour = routeColour;
        mr->material.unlit = true;
        pool_.emplace_back(&dot);
    }
    for (size_t i = 0; i < pool_.size(); ++i) {
        Object* dot = pool_[i].get();
        if (!dot) continue;
        const bool shown = i < dots_.size();
        if (dot->activeSelf() != shown) dot->setActive(shown);
        if (shown) {
            // The dots sit under the view's object, which moves and turns with the camera, so
            // their world position and rotation are set again each update.
            dot->transform().setPosition(dots_[i] + glm::vec3(0, 0.5f, 0));
            dot->transform().setRotation(glm::quat(1, 0, 0, 0));
        }
    }
}

}  // namespace furrow
