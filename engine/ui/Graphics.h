#pragma once
// What a UI layer shows: images (plain, filled or rounded panels) and text.
// Both fill their object's rectangle and are drawn parent first, children
// after (on top), siblings in order.
//
//   {"type": "Image", "colour": "#2e7d32", "picture": "coin", "fillMethod": "Radial",
//    "fillAmount": 0.25, "fillOrigin": "Top"}
//   {"type": "Image", "panel": true, "cornerRadius": 16, "outlineWidth": 2, "outlineColour": "#ffffff"}
//   {"type": "Text", "text": "Level 3", "fontSize": 36, "hAlign": "Centre", "vAlign": "Middle",
//    "outlineWidth": 2, "wrap": true}
//
// Image: `picture` names a texture (resolved by the UI system's texture
// resolver; code can also set `texture` directly). A fillMethod other than
// None shows fillAmount (0..1) of the image: Horizontal/Vertical grow from
// fillOrigin, Radial sweeps around the centre starting at the middle of the
// fillOrigin edge (clockwise unless fillClockwise is false). With `panel` set
// (and no fill) the image is a rounded rectangle of cornerRadius units with an
// optional outline, gradient (colourBottom) and drop shadow.
//
// Text: fontSize, outlineWidth and cornerRadius are in canvas units and scale
// with the screen like everything else. With shrinkToFit a line too wide for
// its box is drawn smaller until it fits (text a player typed, a name).
//
// raycastTarget: the graphic catches pointers (and so hides what is under
// it). Images catch them by default, texts do not; a pointer caught by a
// graphic goes to the nearest control at or above it (a button's label
// clicks the button).
#include <optional>
#include <string>

#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "engine/render/Colour.h"
#include "engine/render/Handles.h"
#include "engine/render/Rect.h"
#include "engine/render/TextStyle.h"

namespace furrow {
class Renderer;
}

namespace furrow::ui {

class UiSystem;

// Everything a graphic needs to draw itself in its UI pass.
struct DrawContext {
    Renderer& renderer;
    UiSystem& system;
    Rect rect;          // pixels, relative to the UI pass's viewport
    float scale = 1.0f; // pixels per canvas unit
    float alpha = 1.0f; // of enclosing canvas groups
};

class Graphic : public Component {
public:
    Colour colour{1.0f, 1.0f, 1.0f, 1.0f};
    bool raycastTarget = true;

    // Colour multiplied in by a control driving this graphic (pressed,
    // disabled looks); white when none does.
    Colour tint{1.0f, 1.0f, 1.0f, 1.0f};
    // The colour as drawn: colour x tint, alpha by the enclosing groups.
    Colour drawColour(float groupAlpha) const;

    virtual void draw(const DrawContext& ctx) = 0;

    // The object's rectangle in screen pixels at the last layout.
    const Rect& screenRect() const { return screenRect_; }

    static void reflect(Reflector<Graphic>& r);

private:
    friend class UiSystem;
    Rect screenRect_;
};

struct UiPicture {
    static constexpr const char* kAssetKind = "texture";
};

enum class FillMode { None, Horizontal, Vertical, Radial };
enum class FillFrom { Left, Right, Bottom, Top };

class Image : public Graphic {
public:
    Asset<UiPicture> picture;
    std::optional<TextureId> texture;  // code only; wins over `picture`
    FillMode fillMethod = FillMode::None;
    FillFrom fillOrigin = FillFrom::Left;
    float fillAmount = 1.0f;
    bool fillClockwise = true;
    bool panel = false;
    float cornerRadius = 12.0f;
    float outlineWidth = 0.0f;
    Colour outlineColour{0.0f, 0.0f, 0.0f, 1.0f};
    bool gradient = false;
    Colour colourBottom{1.0f, 1.0f, 1.0f, 1.0f};
    bool shadow = false;

    void SetFillAmount(float amount);
    void draw(const DrawContext& ctx) override;

    static void reflect(Reflector<Image>& r);
};

class Text : public Graphic {
public:
    Text() { raycastTarget = false; }

    std::string text;
    float fontSize = 24.0f;
    HAlign hAlign = HAlign::Left;
    VAlign vAlign = VAlign::Top;
    bool wrap = false;
    float lineSpacing = 1.0f;
    float outlineWidth = 0.0f;
    Colour outlineColour{0.0f, 0.0f, 0.0f, 1.0f};
    bool shadow = false;
    bool shrinkToFit = false;

    void SetText(std::string t) { text = std::move(t); }
    void draw(const DrawContext& ctx) override;

    static void reflect(Reflector<Text>& r);
};

}  // namespace furrow::ui
