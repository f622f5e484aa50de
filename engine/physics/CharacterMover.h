#pragma once
// A person walking: an upright capsule that follows the ground (slopes, kerbs
// and small drops), falls when there is none, and is stopped by walls, fences
// and parked vehicles. It is itself the object's collider (tag the object
// "Farmer" and trigger volumes see it).
//
// Two kinds of input, as a person has two ways to walk him:
//   - keys (turn, walk): the body's own frame. turn swings him round at a
//     steady keyTurnSpeed (eased in and out over a tenth of a second, so a
//     tap is a small correction), walk goes the way he faces (backing off
//     slower).
//   - a stick (moveX, moveY): without a `relativeTo` object moveX turns him
//     (stickTurnSpeed) and moveY walks along his facing. With one (usually
//     the camera), the stick points in that object's frame and he turns, at
//     a person's pace, to face where it points: quickly at first, easing out
//     as he comes round (turnSmoothing), never faster than turnSpeed. The
//     frame is the one the camera had when the stick was pushed, kept while
//     the stick is held the same way, so a camera swinging round behind him
//     does not bend his path into a circle; a new push, or the stick turned
//     well away, takes the camera's frame of that moment.
// He walks the way he faces, slowing while he turns sharply, so a pull the
// other way turns him round before he walks off instead of sliding him
// backwards. His pace picks up and drops off quickly but not at once
// (acceleration). A pushed stick outweighs the keys.
//
// Whoever reads the device sets the input: either setMoveInput / setKeyInput
// on this component or, for every walker at once, the engine service WalkInput.
#include <optional>

#include <glm/vec2.hpp>

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsTypes.h"

namespace furrow {

class Character;

// The player's walking stick, shared through engine.setService<WalkInput>(...).
struct WalkInput {
    float moveX = 0.0f;  // stick: -1 left .. 1 right
    float moveY = 0.0f;  // stick: -1 back .. 1 forward
    float turn = 0.0f;   // keys: -1 turn left .. 1 turn right
    float walk = 0.0f;   // keys: -1 back .. 1 forward
};

class CharacterMover : public Collider {
public:
    float radius = 0.35f;
    float height = 1.8f;            // caps included; the object's origin is at the feet
    float walkSpeed = 3.0f;         // m/s at full stick
    float turnSpeed = 450.0f;       // degrees per second at most, turning to face the stick
    float turnSmoothing = 12.0f;    // per second: how quickly a turn closes in on the stick's direction
    float stickTurnSpeed = 180.0f;  // without relativeTo: degrees per second at full sideways stick
    float keyTurnSpeed = 120.0f;    // degrees per second while a turn key is held
    float keyTurnEase = 0.1f;       // seconds the key turn takes to come up to speed, and to stop
    float backPace = 0.5f;          // share of walkSpeed walking backwards on the keys
    float acceleration = 15.0f;     // m/s^2 up to walking pace; stopping is twice as quick
    float mass = 75.0f;
    float maxSlope = 45.0f;         // degrees
    float stepOffset = 0.3f;        // m: kerbs and steps up to this are walked over
    bool useSharedInput = true;     // read the WalkInput service when there is one
    Ref<Object> relativeTo;

    CharacterMover() { center = {0.0f, 0.9f, 0.0f}; }
    static void reflect(Reflector<CharacterMover>& r);

    // How he was last steered: the camera should trail one turned by keys
    // closely, one walked by a stick only as far as he walks away from it.
    enum class Steering { Stick, Keys };

    void setMoveInput(glm::vec2 stick) { stick_ = stick; }
    void setKeyInput(float turn, float walk) { keys_ = {turn, walk}; }
    glm::vec2 moveInput() const;
    glm::vec2 keyInput() const;  // turn, walk
    Steering steering() const { return steering_; }
    // The heading (radians about +Y, 0 along +Z) the stick's "up" means now:
    // the frame taken when it was pushed, or relativeTo's own without a push.
    float stickFrameYaw() const;
    // Which way the stick is pushed in that frame (radians, 0 up, positive to
    // the right), while it is pushed and read in relativeTo's frame.
    std::optional<float> stickPush() const;
    bool isGrounded() const { return grounded_; }
    glm::vec3 velocity() const;

    ShapeDesc shape(glm::vec3 scale) const override;
    void shapeKey(std::vector<float>& out) const override;

    // Physics system side: one step of walking, before the world steps.
    void walk(Character& character, float dt);

private:
    float turnTowards(float yaw, float want, float dt) const;
    // One step of each kind of steering: the new heading and the pace wanted.
    float steerByStick(glm::vec2 in, float yaw, float dt, float& wantPace);
    float steerByKeys(glm::vec2 keys, float yaw, float dt, float& wantPace);
    float frameYawNow() const;

    glm::vec2 stick_{0.0f};
    glm::vec2 keys_{0.0f};
    Steering steering_ = Steering::Keys;
    // The stick's frame while it is held: the camera's heading at the push,
    // and the stick's own direction then (in that frame).
    struct StickFrame {
        float yaw;
        float stickAngle;
    };
    std::optional<StickFrame> frame_;
    float keyTurnRate_ = 0.0f;  // degrees per second the keys turn him at now, eased
    float pace_ = 0.0f;  // m/s along the facing, negative backwards
    bool grounded_ = false;
    glm::vec3 velocity_{0.0f};
};

}  // namespace furrow
