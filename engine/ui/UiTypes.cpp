/*
 * Makes the UI's enums and components known by name. It first declares the enums, giving each
 * value's text name and its number, and then adds the component types to the one global registry
 * that the rest of the program shares.
 */
#include "engine/ui/UiTypes.h"

#include "engine/core/TypeRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Graphics.h"

namespace furrow::ui {

void registerUiTypes() {
    // Each name is paired with its number by hand, so a value added to or renumbered in one of
    // these enums has to be changed here as well.
    declareEnum<RenderMode>("RenderMode", {{"Overlay", 0}, {"Camera", 1}});
    declareEnum<CallArg>("CallArg", {{"Auto", 0}, {"None", 1}, {"Bool", 2}, {"Int", 3}, {"Float", 4}, {"String", 5}});
    declareEnum<FillMode>("FillMode", {{"None", 0}, {"Horizontal", 1}, {"Vertical", 2}, {"Radial", 3}});
    declareEnum<FillFrom>("FillFrom", {{"Left", 0}, {"Right", 1}, {"Bottom", 2}, {"Top", 3}});
    declareEnum<LayoutDirection>("LayoutDirection", {{"Horizontal", 0}, {"Vertical", 1}});
    declareEnum<HAlign>("HAlign", {{"Left", 0}, {"Centre", 1}, {"Right", 2}});
    declareEnum<VAlign>("VAlign", {{"Top", 0}, {"Middle", 1}, {"Bottom", 2}});

    auto& r = TypeRegistry::global();
    r.add<UiCall>();
    r.add<Canvas>();
    r.add<RectTransform>();
    r.add<SafeArea>();
    r.add<CanvasGroup>();
    r.add<LayoutGroup>();
    r.add<ToggleGroup>();
    r.add<Image>();
    r.add<Text>();
    r.add<Button>();
    r.add<Toggle>();
    r.add<Slider>();
    r.add<InputField>();
    r.add<ScrollView>();
    r.add<Joystick>();
    r.add<AxisButton>();
}

}  // namespace furrow::ui
