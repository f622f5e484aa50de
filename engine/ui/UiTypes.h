#pragma once
// Registers the UI components (Canvas, RectTransform, SafeArea, CanvasGroup,
// LayoutGroup, ToggleGroup, Image, Text, Button, Toggle, Slider, InputField, ScrollView, Joystick,
// AxisButton) and their enums with the type registry, so scene data can use
// them by name. Safe to call more than once.
namespace furrow::ui {
void registerUiTypes();
}
