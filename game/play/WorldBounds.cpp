/*
 * Keeps the bodies the player controls inside the farm's square. Each physics step tests them: one
 * well inside may have its place noted as safe, one outside is moved back at once. The way back
 * comes from the route first, and from the noted place only when the route offers none. Notes are
 * kept per body, so farmer and vehicle do not overwrite each other's.
 */
#include "game/play/WorldBounds.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/physics/CharacterMover.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Log.h"
#include "game/play/Bodies.h"
#include "game/play/LevelLinks.h"
#include "game/play/PlayerManager.h"
#include "game/play/RouteReturn.h"
#include "game/play/UIFader.h"

namespace furrow::game {

namespace {
// A body falling faster than this (m/s) is not standing anywhere safe.
constexpr float kFalling = 2.0f;
// Where it last stood safely is kept at least this far (m) inside the square.
constexpr float kSafeMargin = 3.0f;

glm::vec3 verticalSpeedOf(Object& body) {
    if (auto* rb = body.getComponent<Rigidbody>()) return rb->velocity();
    if (auto* walker = body.getComponent<CharacterMover>()) return walker->velocity();
    return glm::vec3(0.0f);
}
}  // namespace

void WorldBounds::reflect(Reflector<WorldBounds>& r) {
    r.field("halfSize", &WorldBounds::halfSize)
        .field("fallDepth", &WorldBounds::fallDepth)
        .field("fadeSeconds", &WorldBounds::fadeSeconds);
}

bool WorldBounds::contains(glm::vec3 p) const {
    const glm::vec3 c = transform().position();
    // The square does not turn with the object, halfSize.y runs along z, and there is no ceiling.
    // With the centre at height 0 and fallDepth 3, y = -3 is still inside and -3.1 is not.
    return std::fabs(p.x - c.x) <= halfSize.x && std::fabs(p.z - c.z) <= halfSize.y && p.y >= c.y - fallDepth;
}

void WorldBounds::onFixedUpdate() {
    if (Object* vehicle = drivenVehicle()) watch(*vehicle);
    if (PlayerManager* pm = level::players())
        if (Object* farmer = pm->tpCharacter.get(); farmer && farmer->activeInHierarchy()) watch(*farmer);
}

void WorldBounds::watch(Object& body) {
    const glm::vec3 p = body.transform().position();
    if (!contains(p)) {
        putBack(body);
        return;
    }
    const glm::vec3 c = transform().position();
    const bool wellInside =
        std::fabs(p.x - c.x) <= halfSize.x - kSafeMargin && std::fabs(p.z - c.z) <= halfSize.y - kSafeMargin;
    // Near the edge, sinking or falling, the earlier note stands, since a body put back there
    // could leave again at once. With halfSize 150 a place counts up to 147 m from the centre.
    if (!wellInside || p.y < c.y - 0.5f || verticalSpeedOf(body).y < -kFalling) return;
    SafePlace& s = safePlaceOf(body);
    const glm::vec3 f = body.transform().forward();
    s.position = p;
    // A body pointing straight up or down has no heading on the ground, and normalising a zero
    // vector gives NaN, so the old facing stays.
    if (glm::length(glm::vec2(f.x, f.z)) > 1e-3f) s.facing = glm::normalize(glm::vec3(f.x, 0.0f, f.z));
}

// The reference points into safe_ and holds only until the next new body is added.
WorldBounds::SafePlace& WorldBounds::safePlaceOf(Object& body) {
    for (SafePlace& s : safe_)
        if (s.body.get() == &body) return s;
    // The first sight of it: until it has stood anywhere, the middle of the farm.
    safe_.push_back({Ref<Object>(&body), transform().position(), {0.0f, 0.0f, 1.0f}});
    return safe_.back();
}

void WorldBounds::putBack(Object& body) {
    const glm::vec3 was = body.transform().position();
    const auto inside = [this](glm::vec3 p) { return contains(p); };
    std::optional<RouteReturn::Spot> spot = RouteReturn::spotFor(body, inside);
    if (!spot) {
        const SafePlace& s = safePlaceOf(body);
        spot = RouteReturn::Spot{s.position, s.facing};
    }
    RouteReturn::placeAt(body, *spot);
    UIFader::FadeScreen(UIFader::FADE::FadeIn, fadeSeconds);
    ++rescues_;
    logInfo("{} left the farm at ({:.1f}, {:.1f}, {:.1f}); put back on the way at ({:.1f}, {:.1f})", body.name(), was.x,
            was.y, was.z, spot->position.x, spot->position.z);
}

}  // namespace furrow::game
