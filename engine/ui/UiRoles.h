#pragma once
// What a component is to the UI's layout and drawing (a rectangle, a group,
// a graphic, a control...), worked out once per component type. The layout
// visits every component of every UI object each time it runs; asking the
// type each time (a chain of dynamic_casts) was most of its cost.
#include <cstdint>
#include <typeinfo>
#include <unordered_map>

namespace furrow {
class Component;
}

namespace furrow::ui {

class UiRoles {
public:
    enum Role : std::uint16_t {
        Rect = 1 << 0,        // RectTransform
        Group = 1 << 1,       // CanvasGroup
        Safe = 1 << 2,        // SafeArea
        List = 1 << 3,        // LayoutGroup
        Graphic = 1 << 4,     // ui::Graphic and what derives from it
        Control = 1 << 5,     // ui::Control and what derives from it
        Selectable = 1 << 6,
        Slider = 1 << 7,
        Scroll = 1 << 8,      // ScrollView
    };

    // The roles of `c`'s concrete type, a bit set of Role.
    std::uint16_t of(const Component& c);

private:
    static std::uint16_t classify(const Component& c);
    // By type_info address: one entry per type (two if a type's info is
    // duplicated across libraries, which only costs a second look).
    std::unordered_map<const std::type_info*, std::uint16_t> roles_;
};

}  // namespace furrow::ui
