/*
 * Wraps widget access in a test of the reference, so an unassigned widget needs no check at the
 * call site: writes are skipped, and reads give an empty string or the caller's fallback.
 */
#include "game/util/Ui.h"

namespace furrow::game {

void setText(const Ref<Text>& label, std::string_view text) {
    if (label) label->SetText(std::string(text));
}

std::string textOf(const Ref<Text>& label) { return label ? label->text : std::string(); }

void setTextColour(const Ref<Text>& label, Colour colour) {
    if (label) label->colour = colour;
}

float sliderValue(const Ref<Slider>& slider, float fallback) { return slider ? slider->value : fallback; }

void setSliderValue(const Ref<Slider>& slider, float value) {
    if (slider) slider->SetValue(value);
}

void setInteractable(const Ref<Button>& button, bool interactable) {
    if (button) button->interactable = interactable;
}

void setActive(const Ref<Object>& object, bool active) {
    if (object) object->setActive(active);
}

}  // namespace furrow::game
