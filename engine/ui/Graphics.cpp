/*
 * Turns Image and Text components into renderer calls. Each draw() works out its colour through
 * drawColour, returns early when nothing would show, converts sizes from canvas units to pixels
 * with ctx.scale, and fades secondary colours with ctx.alpha. An image takes exactly one of three
 * paths: filled, panel or plain quad. The components are only read while drawing, so scaled and
 * faded values live in local styles and do not build up from frame to frame.
 */
#include "engine/ui/Graphics.h"

#include <algorithm>

#include "engine/render/Font.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UiSystem.h"

namespace furrow::ui {

// The group alpha touches only the alpha channel: 0.5 halves whatever opacity colour and tint
// leave.
Colour Graphic::drawColour(float groupAlpha) const {
    Colour c = colour * tint;
    c.a *= groupAlpha;
    return c;
}

void Graphic::reflect(Reflector<Graphic>& r) {
    r.field("colour", &Graphic::colour).field("raycastTarget", &Graphic::raycastTarget);
}

namespace {

ImageFill toFill(const Image& img) {
    ImageFill f;
    switch (img.fillMethod) {
        case FillMode::Vertical: f.method = FillMethod::Vertical; break;
        case FillMode::Radial: f.method = FillMethod::Radial360; break;
        // None would land here too, but Image::draw calls this only for a real fill method.
        default: f.method = FillMethod::Horizontal; break;
    }
    switch (img.fillOrigin) {
        case FillFrom::Left: f.origin = FillOrigin::Left; break;
        case FillFrom::Right: f.origin = FillOrigin::Right; break;
        case FillFrom::Bottom: f.origin = FillOrigin::Bottom; break;
        case FillFrom::Top: f.origin = FillOrigin::Top; break;
    }
    // Clamped again because fillAmount can be set directly, without SetFillAmount.
    f.amount = std::clamp(img.fillAmount, 0.0f, 1.0f);
    f.clockwise = img.fillClockwise;
    return f;
}

}  // namespace

void Image::SetFillAmount(float amount) { fillAmount = std::clamp(amount, 0.0f, 1.0f); }

void Image::draw(const DrawContext& ctx) {
    const Colour c = drawColour(ctx.alpha);
    // Tested before the texture lookup, so invisible images cost no resolve.
    if (c.a <= 0.0f || ctx.rect.empty()) return;
    std::optional<TextureId> tex = texture;
    if (!tex) tex = ctx.system.resolveTexture(picture.name);
    // A fill method takes precedence over `panel`, so a filled image has no rounded corners,
    // outline or shadow.
    if (fillMethod != FillMode::None) {
        ctx.renderer.drawFilledImage(ctx.rect, c, tex, toFill(*this));
    } else if (panel) {
        PanelStyle style;
        style.fill = c;
        if (gradient) {
            // The lower colour gets the same tint and group alpha as the upper one, so pressed and
            // disabled looks change the whole gradient.
            Colour bottom = colourBottom * tint;
            bottom.a *= ctx.alpha;
            style.fillBottom = bottom;
        }
        // At scale 1.5 a cornerRadius of 12 becomes 18 pixels.
        style.cornerRadius = cornerRadius * ctx.scale;
        style.outlineWidth = outlineWidth * ctx.scale;
        style.outlineColour = outlineColour;
        style.outlineColour.a *= ctx.alpha;
        if (shadow) {
            // Starts from the DropShadow defaults, which are treated as canvas units and scaled
            // here.
            DropShadow s;
            s.offset *= ctx.scale;
            s.blur *= ctx.scale;
            s.colour.a *= ctx.alpha;
            style.shadow = s;
        }
        ctx.renderer.drawPanel(ctx.rect, style);
    } else {
        ctx.renderer.drawQuad(ctx.rect, c, tex, Rect::unit());
    }
}

void Image::reflect(Reflector<Image>& r) {
    r.base<Graphic>()
        .field("picture", &Image::picture)
        .field("fillMethod", &Image::fillMethod)
        .field("fillOrigin", &Image::fillOrigin)
        .field("fillAmount", &Image::fillAmount)
        .field("fillClockwise", &Image::fillClockwise)
        .field("panel", &Image::panel)
        .field("cornerRadius", &Image::cornerRadius)
        .field("outlineWidth", &Image::outlineWidth)
        .field("outlineColour", &Image::outlineColour)
        .field("gradient", &Image::gradient)
        .field("colourBottom", &Image::colourBottom)
        .field("shadow", &Image::shadow)
        .op("SetFillAmount", &Image::SetFillAmount);
}

void Text::draw(const DrawContext& ctx) {
    const Colour c = drawColour(ctx.alpha);
    if (c.a <= 0.0f || text.empty()) return;
    TextStyle style;
    style.size = fontSize * ctx.scale;
    // Only for unwrapped text, and only ever smaller. A box without width is left out, as the
    // ratio would bring the size to 0.
    if (shrinkToFit && !wrap && ctx.rect.width > 0.0f) {
        const float width = ctx.renderer.font().measure(text, style.size).x;
        // One step is enough as long as width grows in proportion to size: text 300 pixels wide at
        // size 40 in a box of 240 is drawn at 40 * 0.8 = 32.
        if (width > ctx.rect.width) style.size *= ctx.rect.width / width;
    }
    style.colour = c;
    style.hAlign = hAlign;
    style.vAlign = vAlign;
    style.wrap = wrap;
    style.lineSpacing = lineSpacing;
    // Follows the canvas scale only; shrinking the text does not thin its outline.
    style.outlineWidth = outlineWidth * ctx.scale;
    style.outlineColour = outlineColour;
    style.outlineColour.a *= ctx.alpha;
    if (shadow) {
        TextShadow s;
        s.offset *= ctx.scale;
        s.colour.a *= ctx.alpha;
        style.shadow = s;
    }
    ctx.renderer.drawText(text, ctx.rect, style);
}

void Text::reflect(Reflector<Text>& r) {
    r.base<Graphic>()
        .field("text", &Text::text)
        .field("fontSize", &Text::fontSize)
        .field("hAlign", &Text::hAlign)
        .field("vAlign", &Text::vAlign)
        .field("wrap", &Text::wrap)
        .field("lineSpacing", &Text::lineSpacing)
        .field("outlineWidth", &Text::outlineWidth)
        .field("outlineColour", &Text::outlineColour)
        .field("shadow", &Text::shadow)
        .field("shrinkToFit", &Text::shrinkToFit)
        .op("SetText", &Text::SetText);
}

}  // namespace furrow::ui
