#pragma once
// A person walking: an upright capsule that follows the ground (slopes, kerbs
// and small drops), falls when there is none, and is stopped by walls, fences
// and parked vehicles. It is itself the object's collider (tag the object
// "Farmer" and trigger volumes see it).
//
// Input is two axes: moveY forward/back, moveX sideways. Without a `relativeTo`
// object, moveX turns the character (stickTurnSpeed) and moveY walks along its
// facing. With one (usually the camera), the stick points in that object's
// frame and the character turns, at a person's pace, to face where the stick
// points: quickly at first, easing out as he comes round (turnSmoothing),
// never faster than turnSpeed. He walks the way he faces, slowing while he
// turns sharply, so a pull the other way turns him round before he walks off
// instead of sliding him backwards. His pace picks up and drops off quickly
// but not at once (acceleration).
//
// Whoever reads the device sets the stick: either setMoveInput on this
// component or, for every walker at once, the engine service WalkInput.
#include <glm/vec2.hpp>

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsTypes.h"

namespace furrow {

class Character;

// The player's walking stick, shared through engine.setService<WalkInput>(...).
struct WalkInput {
    float moveX = 0.0f;  // -1 left .. 1 right
    float moveY = 0.0f;  // -1 back .. 1 forward
};

class CharacterMover : public Collider {
public:
    float radius = 0.35f;
    float height = 1.8f;            // caps included; the object's origin is at the feet
    float walkSpeed = 3.0f;         // m/s at full stick
    float turnSpeed = 450.0f;       // degrees per second at most, turning to face the stick
    float turnSmoothing = 12.0f;    // per second: how quickly a turn closes in on the stick's direction
    float stickTurnSpeed = 180.0f;  // without relativeTo: degrees per second at full sideways stick
    float acceleration = 15.0f;     // m/s^2 up to walking pace; stopping is twice as quick
    float mass = 75.0f;
    float maxSlope = 45.0f;         // degrees
    float stepOffset = 0.3f;        // m: kerbs and steps up to this are walked over
    bool useSharedInput = true;     // read the WalkInput service when there is one
    Ref<Object> relativeTo;

    CharacterMover() { center = {0.0f, 0.9f, 0.0f}; }
    static void reflect(Reflector<CharacterMover>& r);

    void setMoveInput(glm::vec2 stick) { stick_ = stick; }
    glm::vec2 moveInput() const;
    bool isGrounded() const { return grounded_; }
    glm::vec3 velocity() const;

    ShapeDesc shape(glm::vec3 scale) const override;
    void shapeKey(std::vector<float>& out) const override;

    // Physics system side: one step of walking, before the world steps.
    void walk(Character& character, float dt);

private:
    float turnTowards(float yaw, float want, float dt) const;

    glm::vec2 stick_{0.0f};
    float pace_ = 0.0f;  // m/s along the facing, negative backwards
    bool grounded_ = false;
    glm::vec3 velocity_{0.0f};
};

}  // namespace furrow
