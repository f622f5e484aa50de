/*
 * Places the camera on a circle around the target in each late update, easing radius and height to
 * their settled values over the swoop.
 */
#include "game/play/CutSceneCamera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"

namespace furrow::game {

void CutSceneCamera::reflect(Reflector<CutSceneCamera>& r) {
    r.field("target", &CutSceneCamera::target)
        .field("radius", &CutSceneCamera::radius)
        .field("height", &CutSceneCamera::height)
        .field("degreesPerSecond", &CutSceneCamera::degreesPerSecond)
        .field("startRadius", &CutSceneCamera::startRadius)
        .field("settleSeconds", &CutSceneCamera::settleSeconds);
}

void CutSceneCamera::onLateUpdate() {
    if (!target) return;
    elapsed_ += engine().clock().frameTime();
    // A settle time of 0 or less skips the swoop and avoids dividing by zero.
    const float s = settleSeconds > 0.0f ? std::clamp(elapsed_ / settleSeconds, 0.0f, 1.0f) : 1.0f;
    const float ease = 1.0f - (1.0f - s) * (1.0f - s) * (1.0f - s);  // fast start, gentle landing
    const float r = startRadius + (radius - startRadius) * ease;
    // Halfway through a 5 second swoop s is 0.5 and ease 0.875, so with the defaults r is 13.75
    // and h is 3 + 0.125 * 0.5 * 40 = 5.5.
    const float h = height + (1.0f - ease) * 0.5f * startRadius;
    const float angle = glm::radians(elapsed_ * degreesPerSecond - 30.0f);
    const glm::vec3 centre = target->transform().position();
    Transform& t = object().transform();
    t.setPosition(centre + glm::vec3(std::sin(angle) * r, h, -std::cos(angle) * r));
    t.lookAt(centre + glm::vec3(0.0f, 1.2f, 0.0f));
}

}  // namespace furrow::game
