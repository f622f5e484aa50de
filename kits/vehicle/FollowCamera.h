#pragma once
// A third-person camera that trails its target from behind and above, eased
// towards its place each frame, and pulled in when a wall or a tree would come
// between the camera and the target. Target, distance and height can be
// changed at any time (a tool on the tractor wants the camera further back);
// with no target the camera stays where it is.
#include "engine/core/Component.h"
#include "engine/physics/PhysicsTypes.h"

namespace furrow {

class FollowCamera : public Component {
public:
    Ref<Object> target;
    float distance = 6.0f;       // m behind the target
    float height = 2.5f;         // m above the target's origin
    float lookHeight = 1.0f;     // the point looked at, above the target's origin
    float smoothing = 4.0f;      // per second: how quickly the camera catches up (0: at once)
    float rotationSmoothing = 3.0f;
    bool avoidObstacles = true;
    float collisionRadius = 0.3f;
    CollisionMask obstacleMask = layers::DefaultQuery & ~(layers::Character | layers::Trigger);

    static void reflect(Reflector<FollowCamera>& r);

    void setTarget(Object* t);
    void clearTarget() { target.reset(); }
    void setDistance(float d) { distance = d; }
    void setHeight(float h) { height = h; }
    // Jump to the resting place behind the target, without easing.
    void snap();

    void onLateUpdate() override;

private:
    void place(float dt, bool immediate);
    bool placed_ = false;
    float yaw_ = 0.0f;     // radians, the heading the camera trails
    float rise_ = 0.0f;    // current height above the target
};

}  // namespace furrow
