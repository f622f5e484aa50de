#pragma once
// What the farm-task volumes share: where their longer sequences run, and the
// small steps several of them take. Where the fourth mode's levels treat a
// volume differently, the volume asks the running controller
// (taskChainLevel(), game/play/LevelController.h).
#include "engine/core/Object.h"
#include "engine/core/Sequence.h"
#include "game/play/LevelLinks.h"

namespace furrow {
class Collider;
}

namespace furrow::game {

// Runs a volume's sequence on the level controller (or the process-wide host
// without one): advancing the task hides the volume's parent, and a sequence
// started on the volume itself would end there, before its last steps.
void runOnLevel(Sequence s);

// The instruction message `n` of the current level is typed.
void showMessage(int n);
// The level's task chain moves on to its next task.
void advanceTask();

// Switches the box collider on the volume's own object on or off (a spent
// volume keeps its object but notices nothing).
void setVolumeEnabled(Object& volume, bool enabled);
// True while the box collider on the volume's own object is on.
bool volumeEnabled(Object& volume);

// Shows the first child of the vehicle: every tractor keeps its confetti there.
void showConfetti(Object* vehicle);
using level::setTruckControls;

// How long the confetti plays before the result sequence.
inline constexpr float kConfettiSeconds = 4.0f;

// The last steps of a level that ends at a loading point or a stop: the
// vehicle is frozen without its controls, the level counts as won at once
// (so a countdown cannot offer a revive during the celebration), and the
// cover fades away: over 2 s with the result sequence at once, or over 1 s
// with the vehicle's confetti and the result sequence kConfettiSeconds later.
Sequence completeAtVolume(Ref<Object> vehicle, bool confetti);

}  // namespace furrow::game
