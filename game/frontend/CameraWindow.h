#pragma once
// Draws a camera into the rectangle of a UI element: the picture window of a
// menu card shows a little 3D scene this way. Every frame the camera's
// viewport is set to the element's place on the screen as last laid out;
// while the element is hidden the camera draws nothing. The element's own
// picture area must be see-through for the scene to show.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/RenderComponents.h"
#include "engine/ui/Canvas.h"

namespace furrow::game {

class CameraWindow : public Component {
public:
    Ref<Camera> camera;  // the camera on this object when not set
    Ref<ui::RectTransform> window;

    void onLateUpdate() override;
    static void reflect(Reflector<CameraWindow>& r);
};

}  // namespace furrow::game
