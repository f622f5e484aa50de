/*
 * Sorts components into role bits by their concrete type and remembers the answer, so the chain of
 * dynamic_casts runs once per type_info address. A type with no UI role is stored as 0 and is not
 * examined again.
 */
#include "engine/ui/UiRoles.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Graphics.h"

namespace furrow::ui {

std::uint16_t UiRoles::of(const Component& c) {
    const std::type_info* type = &typeid(c);
    if (auto it = roles_.find(type); it != roles_.end()) return it->second;
    const std::uint16_t roles = classify(c);
    roles_.emplace(type, roles);
    return roles;
}

// The tests are independent, not exclusive: a ScrollView gets Control as well as Scroll.
std::uint16_t UiRoles::classify(const Component& c) {
    std::uint16_t r = 0;
    if (dynamic_cast<const RectTransform*>(&c)) r |= Rect;
    if (dynamic_cast<const CanvasGroup*>(&c)) r |= Group;
    if (dynamic_cast<const SafeArea*>(&c)) r |= Safe;
    if (dynamic_cast<const LayoutGroup*>(&c)) r |= List;
    if (dynamic_cast<const ui::Graphic*>(&c)) r |= Graphic;
    if (dynamic_cast<const ui::Control*>(&c)) r |= Control;
    if (dynamic_cast<const ui::Selectable*>(&c)) r |= Selectable;
    if (dynamic_cast<const ui::Slider*>(&c)) r |= Slider;
    if (dynamic_cast<const ScrollView*>(&c)) r |= Scroll;
    return r;
}

}  // namespace furrow::ui
