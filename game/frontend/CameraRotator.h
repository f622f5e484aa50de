#pragma once
// Lets the player swing a camera round a target by dragging across the
// screen (the store camera round the tractor on its turntable). The camera
// always looks at the target; a drag that starts on the 3D view (not on a
// button) turns it about the vertical by `degreesPerScreen` for a drag
// across the whole width, keeping its distance and height; `speed` turns it
// on by itself, in degrees per second.
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace furrow::game {

class CameraRotator : public Component {
public:
    Ref<Object> cam;  // this object when not set
    float speed = 0.0f;
    Ref<Object> target;
    glm::vec3 previous_Pos{0.0f};  // pointer at the last frame, viewport units (0..1)
    float degreesPerScreen = 45.0f;
    // Degrees the view is turned to the right of the target, so the target
    // sits left of the screen's middle (the store's board takes the right).
    float lookAside = 0.0f;

    void onUpdate() override;
    static void reflect(Reflector<CameraRotator>& r);

private:
    void orbit(Object& camera, const glm::vec3& centre, float degrees);
    void aim(Object& camera, const glm::vec3& centre) const;
    bool dragging_ = false;
};

}  // namespace furrow::game
