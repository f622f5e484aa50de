/*
 * Joins the component's plain fields to a body reached through the physics system. Settings go
 * field first: a setter stores its value, then hands the whole component to the system to apply.
 * Motion has no field here; velocities, forces and impulses pass through withBody to the
 * PhysicsWorld by handle. Without a system, setters still store their value, motion calls do
 * nothing and velocity reads give zero.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsSystem.h"

namespace furrow {

void Rigidbody::reflect(Reflector<Rigidbody>& r) {
    r.field("mass", &Rigidbody::mass)
        .field("drag", &Rigidbody::drag)
        .field("angularDrag", &Rigidbody::angularDrag)
        .field("isKinematic", &Rigidbody::isKinematic)
        .field("useGravity", &Rigidbody::useGravity)
        .field("freezeRotation", &Rigidbody::freezeRotation)
        .field("centerOfMass", &Rigidbody::centerOfMass)
        .op("sleep", &Rigidbody::sleep);
}

PhysicsSystem* Rigidbody::system() const { return PhysicsSystem::of(engine()); }

// An inactive or disabled component gets an empty handle without bodyOf being asked, so calling
// this on it cannot build a body.
BodyHandle Rigidbody::body() {
    PhysicsSystem* s = system();
    return s && isActiveAndEnabled() ? s->bodyOf(*this) : BodyHandle{};
}

void Rigidbody::onEnable() {
    if (auto* s = system()) s->addRigidbody(*this);
}
void Rigidbody::onDisable() {
    if (auto* s = system()) s->removeRigidbody(*this);
}

namespace {
// Runs fn only with a system and a non-empty handle, so callers need no checks of their own;
// otherwise the call is dropped, not queued for later.
template <class F>
void withBody(Rigidbody& rb, F&& fn) {
    PhysicsSystem* s = rb.system();
    if (!s) return;
    BodyHandle b = rb.body();
    if (b) fn(s->world(), b);
}
}  // namespace

void Rigidbody::setMass(float m) {
    mass = m;
    if (auto* s = system()) s->applyRigidbodyFields(*this);
}
void Rigidbody::setDrag(float d) {
    drag = d;
    if (auto* s = system()) s->applyRigidbodyFields(*this);
}
void Rigidbody::setAngularDrag(float d) {
    angularDrag = d;
    if (auto* s = system()) s->applyRigidbodyFields(*this);
}
void Rigidbody::setKinematic(bool k) {
    isKinematic = k;
    if (auto* s = system()) s->applyRigidbodyFields(*this);
}
void Rigidbody::setUseGravity(bool g) {
    useGravity = g;
    if (auto* s = system()) s->applyRigidbodyFields(*this);
}

// The const_cast is needed because body() is not const: even a read may build the body. v stays
// zero if the lambda never runs.
glm::vec3 Rigidbody::velocity() const {
    glm::vec3 v(0.0f);
    withBody(const_cast<Rigidbody&>(*this), [&](PhysicsWorld& w, BodyHandle b) { v = w.linearVelocity(b); });
    return v;
}
void Rigidbody::setVelocity(glm::vec3 v) {
    withBody(*this, [&](PhysicsWorld& w, BodyHandle b) { w.setLinearVelocity(b, v); });
}
glm::vec3 Rigidbody::angularVelocity() const {
    glm::vec3 v(0.0f);
    withBody(const_cast<Rigidbody&>(*this), [&](PhysicsWorld& w, BodyHandle b) { v = w.angularVelocity(b); });
    return v;
}
void Rigidbody::setAngularVelocity(glm::vec3 v) {
    withBody(*this, [&](PhysicsWorld& w, BodyHandle b) { w.setAngularVelocity(b, v); });
}
// With mass 2, a force of 6 over a 0.02 s step adds 6 / 2 * 0.02 = 0.06 m/s before drag;
// addImpulse(6) adds 3 m/s at once.
void Rigidbody::addForce(glm::vec3 f) {
    withBody(*this, [&](PhysicsWorld& w, BodyHandle b) { w.applyForce(b, f); });
}
void Rigidbody::addImpulse(glm::vec3 i) {
    withBody(*this, [&](PhysicsWorld& w, BodyHandle b) { w.applyImpulse(b, i); });
}
void Rigidbody::addForceAtPosition(glm::vec3 f, glm::vec3 p) {
    withBody(*this, [&](PhysicsWorld& w, BodyHandle b) { w.applyForceAtPoint(b, f, p); });
}
// Only the velocities are cleared, so gravity or a new force can move the body again on the next
// step.
void Rigidbody::sleep() {
    withBody(*this, [&](PhysicsWorld& w, BodyHandle b) {
        w.setLinearVelocity(b, glm::vec3(0.0f));
        w.setAngularVelocity(b, glm::vec3(0.0f));
    });
}

}  // namespace furrow
