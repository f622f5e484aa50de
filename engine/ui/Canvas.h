#pragma once
// UI layers and their layout.
//
// A `Canvas` on an object makes its subtree one UI layer. The layer is laid
// out in reference units (referenceResolution, 1280 x 720 by default) scaled
// to the real screen: matchWidthOrHeight 0 scales by the width ratio, 1 by the
// height ratio, values between blend the two (geometrically), so one layout
// fits every landscape phone. Overlay layers are drawn over the whole screen
// after the 3D scene; Camera layers are drawn through the camera object named
// in `camera` (its viewport) before the overlays; higher sortOrder draws later
// (on top) within each group. A Camera layer whose camera is missing or
// inactive is drawn as an overlay. A Canvas inside another one is simply part
// of the outer layer.
//
// Every UI object places itself with a `RectTransform` relative to its
// parent's rectangle (an object without one fills its parent):
//   anchorMin/anchorMax  corners of the anchor box, in 0..1 of the parent
//   pivot                the point of the rectangle (0..1) that anchoredPosition places
//   anchoredPosition     offset of the pivot from its point in the anchor box, units
//   sizeDelta            the size beyond the anchor box, units (the plain size when
//                        both anchors meet; 0,0 with anchors 0..1 fills the parent)
// The object's local scale (x, y) scales the rectangle about its pivot, and
// its children with it (for pop-in tweens); a turn about z (its local Euler
// z angle, anticlockwise) carries its children round its pivot and turns its
// pictures and text with it, as on a spinning wheel; taps find it where it is
// drawn. Its 3D position is not used by the UI: move UI objects through
// anchoredPosition.
//
//   {"name": "HUD", "components": [{"type": "Canvas", "sortOrder": 2, "matchWidthOrHeight": 1}],
//    "children": [
//      {"name": "Safe", "components": [{"type": "RectTransform", "anchorMin": [0,0], "anchorMax": [1,1],
//                                        "sizeDelta": [0,0]}, {"type": "SafeArea"}],
//       "children": [{"name": "Coins", "components": [{"type": "RectTransform",
//          "anchorMin": [1,1], "anchorMax": [1,1], "pivot": [1,1], "anchoredPosition": [-20,-20],
//          "sizeDelta": [220, 64]}, {"type": "Image", "panel": true}]}]}]}
//
// `SafeArea` sets its object's anchors to the platform's safe area (the part
// of the screen free of notches) each layout, or only when its Fit operation
// runs if `everyLayout` is false. Its parent should cover the whole screen.
//
// `coversBelow` marks a layer that hides everything drawn before it.
//
// `CanvasGroup` fades a subtree (alpha), makes it non-interactable, or lets
// pointers pass through it (blocksPointers false).
//
// `LayoutGroup` lines up its active children (each keeps its own size) left
// to right or top to bottom with `spacing` and `padding` (left, right, top,
// bottom), centred across; with fitContent it also sizes itself along that
// direction to hold them, which makes it the content of a scroll view:
//   {"type": "LayoutGroup", "direction": "Horizontal", "spacing": 24, "padding": [20, 20, 0, 0]}
#include <optional>

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/render/Rect.h"

namespace furrow::ui {

enum class RenderMode { Overlay, Camera };

class Canvas : public Component {
public:
    RenderMode renderMode = RenderMode::Overlay;
    Ref<Object> camera;  // Camera mode: the camera object it is drawn through
    int sortOrder = 0;
    bool scaleWithScreen = true;  // false: one unit is one pixel
    glm::vec2 referenceResolution{1280.0f, 720.0f};
    float matchWidthOrHeight = 0.5f;
    // The layer covers the whole screen (a full-screen advert): while it is
    // up, the layers drawn before it are hidden behind it and not drawn, so a
    // see-through window in it shows only the cameras below.
    bool coversBelow = false;

    // Results of the last layout.
    float scaleFactor() const { return scale_; }       // pixels per unit
    glm::vec2 size() const { return size_; }           // units
    const Rect& viewport() const { return viewport_; } // pixels on the screen

    // Pixels per unit on a viewport of that size.
    float scaleFor(glm::vec2 viewportPixels) const;

    void DrawOverScreen() { renderMode = RenderMode::Overlay; }
    void DrawThroughCamera() { renderMode = RenderMode::Camera; }

    // Live canvases tell the UI system, so it never walks the 3D scene to find them.
    void onEnable() override;
    void onDisable() override;

    static void reflect(Reflector<Canvas>& r);

private:
    friend class UiSystem;
    float scale_ = 1.0f;
    glm::vec2 size_{0.0f};
    Rect viewport_;
};

class RectTransform : public Component {
public:
    glm::vec2 anchorMin{0.5f, 0.5f};
    glm::vec2 anchorMax{0.5f, 0.5f};
    glm::vec2 pivot{0.5f, 0.5f};
    glm::vec2 anchoredPosition{0.0f, 0.0f};
    glm::vec2 sizeDelta{100.0f, 100.0f};

    // Fills the parent: anchors 0..1, no offsets.
    void stretch();
    // The rectangle inside a parent rectangle (same units), before any scale.
    Rect layoutIn(const Rect& parent) const;

    // Results of the last layout: in canvas units (origin at the canvas's
    // bottom-left, scales applied) and in screen pixels.
    const Rect& rect() const { return rect_; }
    const Rect& screenRect() const { return screenRect_; }
    // Degrees the object is turned on the screen (its own and its parents' turns).
    float screenTurn() const { return turn_; }

    static void reflect(Reflector<RectTransform>& r);

private:
    friend class UiSystem;
    Rect rect_;
    Rect screenRect_;
    float turn_ = 0.0f;
};

class SafeArea : public Component {
public:
    bool everyLayout = true;

    // Sets the anchors of this object's RectTransform to the safe area.
    void Fit();
    void onEnable() override { Fit(); }

    static void reflect(Reflector<SafeArea>& r);
};

class CanvasGroup : public Component {
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksPointers = true;

    static void reflect(Reflector<CanvasGroup>& r);
};

enum class LayoutDirection { Horizontal, Vertical };

class LayoutGroup : public Component {
public:
    LayoutDirection direction = LayoutDirection::Horizontal;
    float spacing = 0.0f;
    glm::vec4 padding{0.0f};  // left, right, top, bottom
    bool fitContent = true;

    // Places the children (and sizes this object when fitting) for a parent
    // rectangle of that size; the UI system calls it before laying them out.
    void arrange(const Rect& parentRect);

    static void reflect(Reflector<LayoutGroup>& r);
};

}  // namespace furrow::ui
