#include "game/frontend/CameraWindow.h"

#include "engine/core/Engine.h"
#include "engine/platform/Platform.h"
#include "engine/ui/UiSystem.h"

namespace furrow::game {

void CameraWindow::reflect(Reflector<CameraWindow>& r) {
    r.field("camera", &CameraWindow::camera).field("window", &CameraWindow::window);
}

void CameraWindow::onLateUpdate() {
    Camera* cam = camera ? camera.get() : getComponent<Camera>();
    if (!cam) return;
    const glm::ivec2 screen = Platform::screenSize();
    ui::RectTransform* w = window.get();
    if (!w || !w->object().activeInHierarchy() || screen.x <= 0 || screen.y <= 0) {
        cam->viewport = glm::vec4(0.0f);
        return;
    }
    // A run that draws only some frames (screenshots) may not have laid the
    // screen out yet: do it once rather than draw into nothing.
    if (w->screenRect().empty())
        if (ui::UiSystem* ui = ui::UiSystem::of(engine())) ui->layout();
    const Rect r = w->screenRect();
    const glm::vec2 size(screen);
    cam->viewport = glm::vec4(r.x / size.x, r.y / size.y, r.width / size.x, r.height / size.y);
}

}  // namespace furrow::game
