#pragma once
// The opening cut scene's camera: it swoops in from far out and then circles
// the showcased tractor, always looking at it.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace furrow::game {

class CutSceneCamera : public Component {
public:
    Ref<Object> target;
    float radius = 10.0f;            // metres from the target once settled
    float height = 3.0f;             // metres above the target
    float degreesPerSecond = 10.0f;  // orbit speed
    float startRadius = 40.0f;       // where the swoop begins
    float settleSeconds = 5.0f;      // length of the swoop

    void onLateUpdate() override;
    static void reflect(Reflector<CutSceneCamera>& r);

private:
    float elapsed_ = 0.0f;
};

}  // namespace furrow::game
