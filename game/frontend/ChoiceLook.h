#pragma once
// How a choice button looks when chosen or not (the gender and country
// buttons of the profile form): the colours of its rounded slab.
#include "engine/core/Reflect.h"
#include "engine/core/Ref.h"
#include "engine/render/Colour.h"
#include "game/util/Ui.h"

namespace furrow::game {

struct ChoiceLook {
    Colour colour{1.0f, 1.0f, 1.0f, 1.0f};
    Colour colourBottom{1.0f, 1.0f, 1.0f, 1.0f};
    Colour outlineColour{0.0f, 0.0f, 0.0f, 1.0f};

    void applyTo(const Ref<Image>& image) const;

    static void reflect(Reflector<ChoiceLook>& r);
};

}  // namespace furrow::game
