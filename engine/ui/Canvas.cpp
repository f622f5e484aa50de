#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/Platform.h"
#include "engine/ui/UiSystem.h"

namespace furrow::ui {

// Blends the logarithms of the two ratios, which gives a geometric mean: 2560 x 720 against 1280 x
// 720 has ratios 2 and 1, so a match of 0.5 gives about 1.41, not 1.5. Sizes of zero or less have
// no usable logarithm and give 1.
float Canvas::scaleFor(glm::vec2 viewportPixels) const {
    if (!scaleWithScreen || referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f ||
        viewportPixels.x <= 0.0f || viewportPixels.y <= 0.0f)
        return 1.0f;
    const float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    const float byWidth = std::log2(viewportPixels.x / referenceResolution.x);
    const float byHeight = std::log2(viewportPixels.y / referenceResolution.y);
    return std::exp2(byWidth + (byHeight - byWidth) * m);
}

void Canvas::onEnable() {
    if (UiSystem* ui = UiSystem::of(engine())) ui->addCanvas(*this);
}

void Canvas::onDisable() {
    if (UiSystem* ui = UiSystem::of(engine())) ui->removeCanvas(*this);
}

void Canvas::reflect(Reflector<Canvas>& r) {
    r.field("renderMode", &Canvas::renderMode)
        .field("camera", &Canvas::camera)
        .field("sortOrder", &Canvas::sortOrder)
        .field("scaleWithScreen", &Canvas::scaleWithScreen)
        .field("referenceResolution", &Canvas::referenceResolution)
        .field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
        .field("coversBelow", &Canvas::coversBelow)
        .op("DrawOverScreen", &Canvas::DrawOverScreen)
        .op("DrawThroughCamera", &Canvas::DrawThroughCamera);
}

void RectTransform::stretch() {
    anchorMin = {0.0f, 0.0f};
    anchorMax = {1.0f, 1.0f};
    anchoredPosition = {0.0f, 0.0f};
    sizeDelta = {0.0f, 0.0f};
}

// The pivot is used twice: to pick the point in the anchor box and the point of the rectangle laid
// on it. In a 1280 x 720 parent at the origin, anchors and pivot of 1, an offset of -20 and a size
// of 220 x 64 put the pivot at (1260, 700) and the corner at (1040, 636).
Rect RectTransform::layoutIn(const Rect& parent) const {
    const glm::vec2 p0(parent.x, parent.y), ps(parent.width, parent.height);
    const glm::vec2 a0 = p0 + anchorMin * ps;
    const glm::vec2 a1 = p0 + anchorMax * ps;
    const glm::vec2 size = (a1 - a0) + sizeDelta;
    const glm::vec2 pivotAt = a0 + (a1 - a0) * pivot + anchoredPosition;
    const glm::vec2 corner = pivotAt - pivot * size;
    return Rect{corner.x, corner.y, size.x, size.y};
}

void RectTransform::reflect(Reflector<RectTransform>& r) {
    r.field("anchorMin", &RectTransform::anchorMin)
        .field("anchorMax", &RectTransform::anchorMax)
        .field("pivot", &RectTransform::pivot)
        .field("anchoredPosition", &RectTransform::anchoredPosition)
        .field("sizeDelta", &RectTransform::sizeDelta)
        .op("Stretch", &RectTransform::stretch);
}

void SafeArea::Fit() {
    auto* rt = getComponent<RectTransform>();
    if (!rt) return;
    const glm::vec2 screen(Platform::screenSize());
    // Also guards the divisions below; the anchors keep their old values.
    if (screen.x <= 0.0f || screen.y <= 0.0f) return;
    const glm::vec4 safe = Platform::safeArea();
    rt->anchorMin = glm::vec2(safe.x / screen.x, safe.y / screen.y);
    // The safe area is position plus size: on a screen 2000 wide, x 100 and width 1800 give
    // anchors 0.05 and 0.95.
    rt->anchorMax = glm::vec2((safe.x + safe.z) / screen.x, (safe.y + safe.w) / screen.y);
}

void SafeArea::reflect(Reflector<SafeArea>& r) {
    r.field("everyLayout", &SafeArea::everyLayout).op("Fit", &SafeArea::Fit);
}

void CanvasGroup::reflect(Reflector<CanvasGroup>& r) {
    r.field("alpha", &CanvasGroup::alpha)
        .field("interactable", &CanvasGroup::interactable)
        .field("blocksPointers", &CanvasGroup::blocksPointers);
}

void LayoutGroup::arrange(const Rect& parentRect) {
    auto* own = getComponent<RectTransform>();
    const bool across = direction == LayoutDirection::Horizontal;
    float cursor = across ? padding.x : padding.z;
    int placed = 0;
    for (const auto& child : object().children()) {
        if (!child->activeSelf()) continue;
        auto* rt = child->getComponent<RectTransform>();
        if (!rt) continue;
        // The child's anchors are collapsed to one point below, which makes sizeDelta its full
        // size.
        const glm::vec2 size = rt->sizeDelta;
        if (placed++ > 0) cursor += spacing;
        if (across) {
            rt->anchorMin = rt->anchorMax = {0.0f, 0.5f};
            // The pivot terms cancel the child's own pivot, so its left edge lands on the cursor
            // and it is centred vertically, shifted by half the padding difference.
            rt->anchoredPosition = {cursor + rt->pivot.x * size.x,
                                    (rt->pivot.y - 0.5f) * size.y + (padding.w - padding.z) * 0.5f};
            cursor += size.x;
        } else {
            rt->anchorMin = rt->anchorMax = {0.5f, 1.0f};
            // Measured down from the parent's top edge, hence the negative offsets.
            rt->anchoredPosition = {(rt->pivot.x - 0.5f) * size.x + (padding.x - padding.y) * 0.5f,
                                    -cursor - (1.0f - rt->pivot.y) * size.y};
            cursor += size.y;
        }
    }
    cursor += across ? padding.y : padding.w;
    if (fitContent && own) {
        // The part the anchors already span is subtracted. Padding of 20 at both ends, spacing of
        // 24 and two children 100 wide need 264; stretched across a parent of 1000, sizeDelta.x
        // becomes -736.
        if (across) own->sizeDelta.x = cursor - (own->anchorMax.x - own->anchorMin.x) * parentRect.width;
        else own->sizeDelta.y = cursor - (own->anchorMax.y - own->anchorMin.y) * parentRect.height;
    }
}

void LayoutGroup::reflect(Reflector<LayoutGroup>& r) {
    r.field("direction", &LayoutGroup::direction)
        .field("spacing", &LayoutGroup::spacing)
        .field("padding", &LayoutGroup::padding)
        .field("fitContent", &LayoutGroup::fitContent);
}

}  // namespace furrow::ui
