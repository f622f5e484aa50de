/*
 * Holds the part of a level controller that does not depend on the mode: registration with the
 * hub, pausing and the lookups other pieces use. levelController() reads the hub's reference,
 * which registerWithHub fills only while it is empty.
 */
#include "game/play/LevelController.h"

#include <glm/geometric.hpp>

#include "game/state/Game_Controller.h"

namespace furrow::game {

void LevelController::reflect(Reflector<LevelController>& r) {
    r.field("phase", &LevelController::phase_);
    r.op("hideButtons", &LevelController::hideButtons)
        .op("ShowControls", &LevelController::ShowControls)
        .op("levelFail_CompleteStatusEvent", &LevelController::levelFail_CompleteStatusEvent);
}

void LevelController::registerWithHub() {
    Game_Controller* hub = Game_Controller::Instance();
    if (!hub->ref_LevelController) hub->ref_LevelController = Ref<LevelController>(this);
}

void LevelController::setPaused(bool paused) {
    // A second pause must not get through: it would store Paused as the phase to return to, and
    // resuming would then change nothing. An ended level cannot be paused.
    if (paused && !isOver() && phase_ != LevelPhase::Paused) {
        resumeTo_ = phase_;
        phase_ = LevelPhase::Paused;
    } else if (!paused && phase_ == LevelPhase::Paused) {
        phase_ = resumeTo_;
    }
}

LevelController* levelController() { return Game_Controller::Instance()->ref_LevelController.get(); }

bool taskChainLevel() {
    const LevelController* c = levelController();
    return !c || c->runsTaskChain();
}

std::optional<glm::vec3> headingAlong(const std::vector<glm::vec3>& route) {
    constexpr float kDirectionMetres = 2.0f;
    for (size_t i = 1; i < route.size(); ++i) {
        // Measured from the first point, not the previous one, with height dropped. From (0,0,0),
        // the point (1,0,0) is too near, and (3,5,4) is 5 away on the flat, giving (0.6, 0, 0.8).
        glm::vec3 d = route[i] - route.front();
        d.y = 0.0f;
        if (glm::length(d) > kDirectionMetres) return glm::normalize(d);
    }
    return std::nullopt;
}

}  // namespace furrow::game
