#pragma once
// A third-person chase camera. It trails its target from behind and above,
// swinging round after the target's heading within about a fifth of a second,
// and looks at a point a little ahead of the target, so a driver sees the
// bonnet, the front wheels and the road they point at rather than the back of
// the seat. A wall, fence or tree between the target and the camera pulls the
// camera in front of it at once (a sphere cast); when the way is clear again
// it eases back out. Target, distance and height can be changed at any time
// (a tool on the tractor wants the camera further back) and ease in; with no
// target the camera stays where it is. It trails the target where it is
// drawn (between physics steps, DrawnPlacement), not where the last step left
// it, so the view glides as the target does.
//
// A target walked by a stick (a CharacterMover last steered by one) is
// trailed more loosely (walkerRotationSmoothing): the stick points in this
// camera's frame, so a view that swung round after every sideways step would
// leave the player chasing it. The camera swings only as far as the target
// faces away from it: a farmer walking sideways or towards the camera is
// followed without the view turning at all, one walking ahead and to the
// side turns it gently. One turned by the keys is trailed like a vehicle;
// a vehicle (or farmer) that has spun round is swung after slowly.
#include "engine/core/Component.h"
#include "engine/physics/PhysicsTypes.h"

namespace furrow {

class FollowCamera : public Component {
public:
    Ref<Object> target;
    float distance = 6.0f;       // m behind the target
    float height = 2.5f;         // m above the target's origin
    float lookHeight = 1.0f;     // the point looked at, above the target's origin...
    float lookAhead = 3.0f;      // ...and this far ahead of it along its heading
    float side = 0.0f;           // m to the right of the target's line (over a shoulder; negative: the left)
    // At speed the view looks further on: the point looked at goes ahead by
    // as far as the target travels in lookAheadTime, up to maxLookAhead in
    // all, so a bend comes into the picture in good time.
    float lookAheadTime = 0.0f;  // seconds; 0 keeps lookAhead at any speed
    float maxLookAhead = 20.0f;  // metres
    float smoothing = 4.0f;      // per second: how quickly distance and height follow a change (0: at once)
    float rotationSmoothing = 5.0f;         // per second: how quickly it swings after a vehicle's heading
    float walkerRotationSmoothing = 1.5f;   // the same behind someone on foot
    bool avoidObstacles = true;
    float collisionRadius = 0.3f;
    CollisionMask obstacleMask = layers::DefaultQuery & ~(layers::Character | layers::Trigger);

    // Where it sits and what it looks at, as one: what a vehicle asks of it
    // while it is driven (a fork-lifter shows its forks beside the mast).
    struct View {
        float distance = 6.0f, height = 2.5f, side = 0.0f, lookHeight = 1.0f, lookAhead = 3.0f;
    };
    View view() const { return {distance, height, side, lookHeight, lookAhead}; }
    // Eases to it, as a change of distance and height does.
    void setView(const View& v);

    static void reflect(Reflector<FollowCamera>& r);

    void setTarget(Object* t);
    void clearTarget() { target.reset(); }
    void setDistance(float d) { distance = d; }
    void setHeight(float h) { height = h; }
    // Jump to the resting place behind the target, without easing.
    void snap();

    // The heading (radians about +Y, 0 along +Z) the camera trails now.
    float trailingYaw() const { return yaw_; }

    void onLateUpdate() override;

private:
    void place(float dt, bool immediate);
    // Share (0..1) of the way round to the target's heading the camera swings this frame.
    float turnShare(const Object& t, float wantYaw, float dt) const;
    // Share (0..1) of the way from the pivot to `want` that is clear of obstacles.
    float clearShare(const Object& t, glm::vec3 pivot, glm::vec3 want) const;
    // How far ahead to look for a target now at `at`, `dt` after the last frame.
    float wantAhead(glm::vec3 at, float dt) const;

    bool placed_ = false;
    float yaw_ = 0.0f;     // radians, the heading the camera trails
    float rise_ = 0.0f;    // current height above the target
    float reach_ = 0.0f;   // current distance behind it
    float pull_ = 1.0f;    // share of the way out it may go after a wall pulled it in
    float ahead_ = 0.0f;   // how far ahead it looks now, eased
    float aside_ = 0.0f;   // how far to the side it sits now, eased
    float lookUp_ = 0.0f;  // the height it looks at now, eased
    glm::vec3 lastAt_{0.0f};  // the target's place at the last frame, for its speed
};

}  // namespace furrow
