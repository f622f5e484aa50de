/*
 * Exposes a mark's kind and reaction delay to reflected scene data.
 */
#include "game/play/AutoplayHint.h"

namespace furrow::game {

void AutoplayHint::reflect(Reflector<AutoplayHint>& r) {
    r.field("kind", &AutoplayHint::kind).field("reactSeconds", &AutoplayHint::reactSeconds);
}

}  // namespace furrow::game
