/*
 * Copies the named input axes at each frame start, clamped to their ranges, into two shared
 * structures, one for driving and one for walking. installInputBridge() adds the copier to the
 * engine as a system.
 */
#include "app/InputBridge.h"

#include <algorithm>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/physics/CharacterMover.h"
#include "kits/vehicle/DriveInput.h"
#include "kits/vehicle/DrivingControls.h"

namespace furrow {

namespace {
class InputBridge : public EngineSystem {
public:
    explicit InputBridge(Engine& e) : engine_(e) {}
    void frameStart() override {
        Input* in = Input::of(engine_);
        if (!in) return;
        DriveInput& drive = DrivingControls::sharedInput(engine_);
        // Pedals are one-sided: an axis at -0.4 becomes 0, while steering keeps its sign.
        drive.throttle = std::clamp(in->axis("Throttle"), 0.0f, 1.0f);
        drive.brake = std::clamp(in->axis("Brake"), 0.0f, 1.0f);
        drive.steer = std::clamp(in->axis("Steer"), -1.0f, 1.0f);
        drive.handbrake = in->held("Handbrake");
        WalkInput* walk = engine_.service<WalkInput>();
        // Created on first use, then the same object is refilled each frame.
        if (!walk) walk = &engine_.setService(std::make_shared<WalkInput>());
        walk->moveX = std::clamp(in->axis("MoveX"), -1.0f, 1.0f);
        walk->moveY = std::clamp(in->axis("MoveY"), -1.0f, 1.0f);
        walk->turn = std::clamp(in->axis("Turn"), -1.0f, 1.0f);
        walk->walk = std::clamp(in->axis("Walk"), -1.0f, 1.0f);
    }

private:
    Engine& engine_;
};
}  // namespace

void installInputBridge(Engine& engine) {
    // The check makes a second install do nothing.
    if (!engine.system<InputBridge>()) engine.addSystem(std::make_shared<InputBridge>(engine));
}

}  // namespace furrow
