#pragma once
// Marks the piece that ends an arrow path (the spot the task leads to). It
// carries nothing and does nothing: it tells the end spot from the arrows.
#include "engine/core/Component.h"

namespace furrow::game {

class ArrowEndSpotIdentifier : public Component {
public:
    static void reflect(Reflector<ArrowEndSpotIdentifier>&) {}
};

}  // namespace furrow::game
