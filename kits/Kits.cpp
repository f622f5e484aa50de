#include "engine/core/TypeRegistry.h"
#include "kits/tween/TweenAnimation.h"

namespace furrow::kits {
void registerKits() { registerTweenTypes(TypeRegistry::global()); }
}
