#pragma once
// A figure of a cut scene that moves by itself once shown: after `startDelay`
// seconds of game time it walks from where it stands through its waypoints
// at `speed`, turned the way it walks, and stays at the last one. Each time it
// is shown it starts again from where the scene put it.
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace furrow::game {

class CutSceneWalker : public Component {
public:
    std::vector<Ref<Object>> waypoints;
    float speed = 1.3f;       // metres per second
    float startDelay = 0.0f;  // seconds before it sets off

    void onCreate() override;
    void onEnable() override;
    void onUpdate() override;
    // Done walking: at the last waypoint (or it has none).
    bool arrived() const;

    static void reflect(Reflector<CutSceneWalker>& r);

private:
    glm::vec3 home_{0.0f};  // where the scene put it, in its parent's space
    float elapsed_ = 0.0f;
    size_t next_ = 0;
};

}  // namespace furrow::game
