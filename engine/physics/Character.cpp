#include "engine/physics/Character.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/PhysicsWorld.h"

namespace furrow {

Character::Character(PhysicsWorld& world, BodyHandle body, const CharacterSetup& setup)
    : world_(world), body_(body), setup_(setup) {}

bool Character::walkable(glm::vec3 normal) const {
    return normal.y >= std::cos(setup_.maxSlopeDegrees * 3.14159265f / 180.0f);
}

// Rays straight down from the capsule's middle: one at the centre and four
// around it inside the radius, so the edge of a kerb ahead counts as ground.
std::optional<Character::GroundProbe> Character::probeGround() const {
    const Pose p = world_.pose(body_);
    const float half = setup_.height * 0.5f;
    const float reach = half + setup_.groundSnap + 0.05f;
    const float r = setup_.radius * 0.95f;
    const glm::vec3 offsets[5] = {{0, 0, 0}, {r, 0, 0}, {-r, 0, 0}, {0, 0, r}, {0, 0, -r}};
    QueryFilter filter;
    filter.ignore = body_;
    filter.mask = layers::DefaultQuery & ~(layers::Trigger | layers::Character);
    std::optional<GroundProbe> best;
    for (const glm::vec3& o : offsets) {
        auto hit = world_.rayCast(p.position + o, {0, -1, 0}, reach, filter);
        if (!hit || !walkable(hit->normal)) continue;
        const float gap = hit->distance - half;
        if (!best || gap < best->gap) best = GroundProbe{hit->normal, gap};
    }
    return best;
}

void Character::move(glm::vec3 desiredVelocity, float dt) {
    if (!world_.contains(body_) || dt <= 0.0f) return;
    glm::vec3 horizontal(desiredVelocity.x, 0.0f, desiredVelocity.z);
    glm::vec3 v = world_.linearVelocity(body_);
    auto ground = probeGround();
    const float maxStep = setup_.groundSnap;
    if (ground && ground->gap <= setup_.groundSnap && ground->gap >= -maxStep && v.y <= 4.0f) {
        // On the ground: glide along it, up kerbs and down small drops, with no sliding.
        grounded_ = true;
        groundNormal_ = ground->normal;
        world_.setUseGravity(body_, false);
        float vertical = -ground->gap / dt;
        // Follow the slope under the feet so walking downhill does not hop.
        if (ground->normal.y > 1e-3f)
            vertical += -(ground->normal.x * horizontal.x + ground->normal.z * horizontal.z) / ground->normal.y;
        vertical = std::clamp(vertical, -8.0f, 2.0f);  // up a kerb in a few steps, not a hop
        world_.setLinearVelocity(body_, {horizontal.x, vertical, horizontal.z});
    } else {
        grounded_ = false;
        groundNormal_ = {0, 1, 0};
        world_.setUseGravity(body_, true);
        world_.setLinearVelocity(body_, {horizontal.x, v.y, horizontal.z});
    }
}

}  // namespace furrow
