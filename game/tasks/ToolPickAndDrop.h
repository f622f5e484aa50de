#pragma once
// A tool area. Shown, it names the tool it hands out; driven into, it parks
// the tractor at its handling point behind a fade, shows the tool camera and
// then offers the attach or the release button, or ends the level.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/state/GameEnums.h"

namespace furrow::game {

class ToolPickAndDrop : public Component {
public:
    ToolType toolType = ToolType::None;
    bool attachTool = true;
    bool endLevel = false;
    bool isLateGameOver = false;
    Ref<Object> toolHandlingPosition;
    Ref<Object> toolCam;
    Ref<Object> confettiParticles;

    void onEnable() override;
    void onTriggerEnter(Collider& other) override;
    void GameDone();

    static void reflect(Reflector<ToolPickAndDrop>& r);

private:
    static constexpr float kConfettiBeforeResults = 3.0f;  // the tool area's own confetti
    Sequence FadeInDelay();
    Sequence LevelEndFadeInDelay();
    Ref<Object> currentTractor;
};

}  // namespace furrow::game
