/*
 * Moves a figure along its waypoints by spending a distance of speed times frame time in each
 * update, after a delay that restarts whenever the figure is enabled.
 */
#include "game/play/CutSceneWalker.h"

#include <glm/geometric.hpp>

#include "engine/core/Engine.h"

namespace furrow::game {

void CutSceneWalker::reflect(Reflector<CutSceneWalker>& r) {
    r.field("waypoints", &CutSceneWalker::waypoints).field("speed", &CutSceneWalker::speed).field("startDelay", &CutSceneWalker::startDelay);
}

void CutSceneWalker::onCreate() { home_ = object().transform().localPosition(); }

void CutSceneWalker::onEnable() {
    object().transform().setLocalPosition(home_);
    elapsed_ = 0.0f;
    next_ = 0;
}

bool CutSceneWalker::arrived() const { return next_ >= waypoints.size(); }

void CutSceneWalker::onUpdate() {
    const float dt = engine().clock().frameTime();
    elapsed_ += dt;
    if (elapsed_ < startDelay) return;
    float step = speed * dt;
    Transform& t = object().transform();
    // Distance left over at a waypoint is spent towards the next: with a step of 0.5 and a goal
    // 0.2 away, 0.3 remains. Empty waypoints are passed over.
    while (step > 0.0f && next_ < waypoints.size()) {
        Object* goal = waypoints[next_].get();
        if (!goal) {
            ++next_;
            continue;
        }
        const glm::vec3 to = goal->transform().position() - t.position();
        const float left = glm::length(to);
        // Also catches a distance of 0, which would otherwise divide by zero below.
        if (left <= step) {
            t.setPosition(goal->transform().position());
            step -= left;
            ++next_;
            continue;
        }
        const glm::vec3 way = to / left;
        t.setPosition(t.position() + way * step);
        // A nearly vertical move has no usable heading, so the figure keeps its facing.
        if (glm::length(glm::vec2(way.x, way.z)) > 1e-3f) t.lookAt(t.position() + glm::vec3(way.x, 0.0f, way.z));
        step = 0.0f;
    }
}

}  // namespace furrow::game
