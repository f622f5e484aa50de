/*
 * Copies three slab colours onto an image and leaves its other settings alone; a missing image is
 * skipped, so callers may pass unset references.
 */
#include "game/frontend/ChoiceLook.h"

namespace furrow::game {

void ChoiceLook::reflect(Reflector<ChoiceLook>& r) {
    r.field("colour", &ChoiceLook::colour)
        .field("colourBottom", &ChoiceLook::colourBottom)
        .field("outlineColour", &ChoiceLook::outlineColour);
}

void ChoiceLook::applyTo(const Ref<Image>& image) const {
    if (!image) return;
    image->colour = colour;
    image->colourBottom = colourBottom;
    image->outlineColour = outlineColour;
}

}  // namespace furrow::game
