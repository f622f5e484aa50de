/*
 * Each late update fits the camera's viewport to a UI frame, moves the view above the followed
 * object and turns the route into evenly spaced points. A pool of cylinder objects then shows
 * those points. The points are rebuilt from nothing every time, while the pool is kept and grows
 * on demand.
 */
#include "kits/minimap/MinimapView.h"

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
        .field("height", &MinimapView::height)
        .field("layer", &MinimapView::layer)
        .field("dotSpacing", &MinimapView::dotSpacing)
        .field("dotSize", &MinimapView::dotSize)
        .field("maxDots", &MinimapView::maxDots)
        .field("routeColour", &MinimapView::routeColour);
}

void MinimapView::onLateUpdate() {
    if (frame)
        if (auto* rect = frame->getComponent<ui::RectTransform>(); rect && rect->screenRect().width > 0)
            if (auto* cam = object().getComponent<Camera>()) {
                const glm::vec2 screen = Platform::screenSize();
                const Rect& r = rect->screenRect();
                // The viewport is in fractions of the screen. On a 1000 by 500 screen, a frame at
                // x 700, 200 wide, with an inset of 6 gives x 0.706 and width 0.188.
                cam->viewport = {(r.x + frameInset) / screen.x, (r.y + frameInset) / screen.y,
                                 (r.width - 2 * frameInset) / screen.x, (r.height - 2 * frameInset) / screen.y};
            }
    Transform& t = object().transform();
    if (follow) {
        const glm::vec3 p = follow->transform().position();
        t.setPosition({p.x, p.y + height, p.z});
    }
    // Straight down, north (+Z) at the top of the picture.
    t.setRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0)));

    dots_.clear();
    const std::vector<glm::vec3> path = route ? route->route() : std::vector<glm::vec3>{};
    for (size_t i = 1; i < path.size() && static_cast<int>(dots_.size()) < maxDots; ++i) {
        const glm::vec3 a = path[i - 1], b = path[i];
        const float len = glm::distance(a, b);
        // Spacing starts afresh at each corner: a 10 m leg with 4 m spacing gets dots at 0, 4 and
        // 8, and the next leg begins with its own corner. A leg of zero length adds none, so the
        // division by `len` is not reached.
        for (float d = 0; d < len && static_cast<int>(dots_.size()) < maxDots; d += dotSpacing)
            dots_.push_back(a + (b - a) * (d / len));
    }
    // The loop stops short of each leg's end, so the final point needs its own dot.
    if (!path.empty() && static_cast<int>(dots_.size()) < maxDots) dots_.push_back(path.back());

    // Dots are pooled objects under the view's own object; unused ones hide.
    Object* holder = object().findChild("RouteDots");
    if (!holder) holder = &engine().createObject("RouteDots", &object());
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
            // The dots are descendants of the view, which has just moved and tilted, so their
            // world position and upright rotation are written again each update.
            dot->transform().setPosition(dots_[i] + glm::vec3(0, 0.5f, 0));
            dot->transform().setRotation(glm::quat(1, 0, 0, 0));
        }
    }
}

}  // namespace furrow
