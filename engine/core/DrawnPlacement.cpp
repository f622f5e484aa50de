/*
 * Blends each body that physics moved between its poses before and after the latest step, by the
 * clock's step fraction. stepped() stores both poses with the Transform's version, and pose() and
 * shifts() use an entry only while that version still matches. Once the version differs, the
 * Transform's own placement counts.
 */
#include "engine/core/DrawnPlacement.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"

namespace furrow {

DrawnPlacement& DrawnPlacement::of(Engine& engine) {
    if (DrawnPlacement* d = engine.service<DrawnPlacement>()) return *d;
    return engine.setService(std::make_shared<DrawnPlacement>(engine));
}

void DrawnPlacement::stepped(Object& body, const Pose& before) {
    const Transform& t = body.transform();
    entries_.push_back({Ref<Object>(body), before, {t.position(), t.rotation()}, t.version()});
}

const DrawnPlacement::Entry* DrawnPlacement::current(const Object& o) const {
    for (const Entry& e : entries_)
        if (e.body.get() == &o) return e.version == o.transform().version() ? &e : nullptr;
    return nullptr;
}

DrawnPlacement::Pose DrawnPlacement::between(const Entry& e) const {
    const float share = engine_.clock().stepFraction();
    return {glm::mix(e.before.position, e.after.position, share), glm::slerp(e.before.rotation, e.after.rotation, share)};
}

DrawnPlacement::Pose DrawnPlacement::pose(const Object& o) const {
    if (const Entry* e = current(o)) return between(*e);
    return {o.transform().position(), o.transform().rotation()};
}

void DrawnPlacement::shifts(std::vector<Shift>& out) const {
    out.clear();
    for (const Entry& e : entries_) {
        Object* body = e.body.get();
        if (!body || e.version != body->transform().version()) continue;
        const Pose drawn = between(e);
        const Transform& t = body->transform();
        const glm::mat4 world = glm::translate(glm::mat4(1.0f), drawn.position) * glm::mat4_cast(drawn.rotation) *
                                glm::scale(glm::mat4(1.0f), t.lossyScale());
        // worldToLocal takes the Transform's placement away before `world` puts the drawn one on.
        // Unrotated at scale 1, a body at x = 2 drawn at x = 1.5 gets a shift of -0.5.
        out.push_back({body, world * t.worldToLocal()});
    }
}

}  // namespace furrow
