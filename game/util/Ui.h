#pragma once
// Small conveniences for game code that talks to UI widgets: each accepts an
// absent widget and then does nothing, as the game's optional UI pieces need.
#include <string>
#include <string_view>

#include "engine/core/Ref.h"
#include "engine/render/Colour.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Graphics.h"

namespace furrow::game {

using ui::Button;
using ui::Canvas;
using ui::Image;
using ui::Slider;
using ui::Text;

void setText(const Ref<Text>& label, std::string_view text);
std::string textOf(const Ref<Text>& label);
void setTextColour(const Ref<Text>& label, Colour colour);
float sliderValue(const Ref<Slider>& slider, float fallback = 0.0f);
void setSliderValue(const Ref<Slider>& slider, float value);
void setInteractable(const Ref<Button>& button, bool interactable);
void setActive(const Ref<Object>& object, bool active);

}  // namespace furrow::game
