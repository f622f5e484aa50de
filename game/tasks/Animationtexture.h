#pragma once
// Scrolls the main texture of its object's renderer at a steady speed in
// texture units per second of game time (running water, a turning belt).
// The scroll goes on adding up while the renderer is switched off, so it
// comes back where it would have been.
#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/RenderComponents.h"

namespace furrow::game {

class Animationtexture : public Component {
public:
    glm::vec2 Animationspeed{-0.5f, 0.0f};

    void onCreate() override;
    void onLateUpdate() override;
    glm::vec2 offset() const { return uvOffset; }

    static void reflect(Reflector<Animationtexture>& r);

private:
    glm::vec2 uvOffset{0.0f, 0.0f};
    Ref<MeshRenderer> renderer_;  // the object's renderer, found once
};

}  // namespace furrow::game
