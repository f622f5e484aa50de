/*
 * Binds a step's two members to their scene names.
 */
#include "game/frontend/BackStep.h"

namespace furrow::game {

void BackStep::reflect(Reflector<BackStep>& r) { r.field("panel", &BackStep::panel).field("close", &BackStep::close); }

}  // namespace furrow::game
