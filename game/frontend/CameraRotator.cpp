/*
 * Turns a camera about a target on each update, by itself or by the player's drag. The steady turn
 * or a plain re-aim comes first, so the camera follows a moving target even with no input, and the
 * drag is added after it. Both turns go through orbit, which ends in aim. A press that starts off
 * the UI sets dragging_, and previous_Pos carries the pointer from one frame to the next.
 */
#include "game/frontend/CameraRotator.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/ui/UiSystem.h"

namespace furrow::game {

void CameraRotator::reflect(Reflector<CameraRotator>& r) {
    r.field("cam", &CameraRotator::cam)
        .field("speed", &CameraRotator::speed)
        .field("target", &CameraRotator::target)
        .field("previous_Pos", &CameraRotator::previous_Pos)
        .field("degreesPerScreen", &CameraRotator::degreesPerScreen)
        .field("lookAside", &CameraRotator::lookAside);
}

void CameraRotator::orbit(Object& camera, const glm::vec3& centre, float degrees) {
    const glm::vec3 offset = camera.transform().position() - centre;
    const glm::quat turn = glm::angleAxis(glm::radians(degrees), glm::vec3(0.0f, 1.0f, 0.0f));
    camera.transform().setPosition(centre + turn * offset);
    aim(camera, centre);
}

void CameraRotator::aim(Object& camera, const glm::vec3& centre) const {
    camera.transform().lookAt(centre);
    // Multiplied on the left, so the view swings about the vertical axis and not about the
    // camera's own tilted one.
    if (lookAside != 0.0f)
        camera.transform().setRotation(glm::angleAxis(glm::radians(lookAside), glm::vec3(0.0f, 1.0f, 0.0f)) *
                                       camera.transform().rotation());
}

void CameraRotator::onUpdate() {
    Object* camera = cam ? cam.get() : &object();
    Object* t = target.get();
    if (!t) return;
    const glm::vec3 centre = t->transform().position();
    if (speed != 0.0f) orbit(*camera, centre, speed * engine().clock().frameTime());
    else aim(*camera, centre);

    Input* in = Input::of(engine());
    if (!in) return;
    const glm::vec2 screen(Platform::screenSize());
    const glm::vec2 p = in->pointerPosition() / glm::max(screen, glm::vec2(1.0f));
    if (in->pointerPressed()) {
        ui::UiSystem* ui = ui::UiSystem::of(engine());
        dragging_ = !(ui && ui->pointerOnUi(in->primaryPointerId()));
        previous_Pos = glm::vec3(p, 0.0f);
    }
    if (!in->pointerHeld()) dragging_ = false;
    if (!dragging_) return;
    // A move from 0.2 to 0.6 of the width at 45 degrees per screen turns 18 degrees; the press
    // frame itself turns none.
    orbit(*camera, centre, (p.x - previous_Pos.x) * degreesPerScreen);
    previous_Pos = glm::vec3(p, 0.0f);
}

}  // namespace furrow::game
