/*
 * Squashes a crop model through one shared amount, lying_, which the trigger events set moving and
 * two sequences carry towards 1 or back to 0. Both sequences hand each step to show(), which turns
 * it into the model's y scale.
 */
#include "kits/vehicle/TrampledCrop.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"

namespace furrow {

namespace {
// Standing up again is slower than going down under a wheel.
constexpr float kStandUpSlower = 4.0f;
}  // namespace

void TrampledCrop::reflect(Reflector<TrampledCrop>& r) {
    r.field("crop", &TrampledCrop::crop)
        .field("flattenedBy", &TrampledCrop::flattenedBy)
        .field("flattenedHeight", &TrampledCrop::flattenedHeight)
        .field("flattenSeconds", &TrampledCrop::flattenSeconds)
        .field("recoverSeconds", &TrampledCrop::recoverSeconds);
}

Object& TrampledCrop::model() { return crop ? *crop : object(); }

bool TrampledCrop::pressesDown(const Collider& other) const {
    return std::find(flattenedBy.begin(), flattenedBy.end(), other.object().tag()) != flattenedBy.end();
}

void TrampledCrop::show() {
    Transform& t = model().transform();
    glm::vec3 s = t.localScale();
    // Negative means not taken yet; it must be read before the first squash, or a pressed height
    // would pass for the standing one.
    if (standingHeight_ < 0.0f) standingHeight_ = s.y;
    // With flattenedHeight 0.2, halfway down (lying_ 0.5) gives 1 - 0.8 * 0.5 = 0.6 of the
    // standing height.
    s.y = standingHeight_ * (1.0f - (1.0f - flattenedHeight) * lying_);
    t.setLocalScale(s);
}

void TrampledCrop::onTriggerEnter(Collider& other) {
    if (!pressesDown(other)) return;
    ++onTop_;
    if (lying_ >= 1.0f) return;
    moving_.stop();
    moving_ = startSequence(LieDown());
}

void TrampledCrop::onTriggerExit(Collider& other) {
    if (!pressesDown(other)) return;
    // Never below zero, so an unmatched exit can't cancel out a later entry.
    onTop_ = std::max(onTop_ - 1, 0);
    if (onTop_ == 0 && recoverSeconds > 0.0f && lying_ > 0.0f) {
        moving_.stop();
        moving_ = startSequence(StandUp());
    }
}

Sequence TrampledCrop::LieDown() {
    while (lying_ < 1.0f) {
        co_await nextFrame();
        const float dt = engine().clock().frameTime();
        // Zero seconds lays it flat in one step and avoids the division.
        lying_ = flattenSeconds > 0.0f ? std::min(lying_ + dt / flattenSeconds, 1.0f) : 1.0f;
        show();
    }
}

Sequence TrampledCrop::StandUp() {
    co_await wait(recoverSeconds);
    while (lying_ > 0.0f) {
        co_await nextFrame();
        const float dt = engine().clock().frameTime();
        // 0.25 s down makes 1 s up.
        const float span = flattenSeconds * kStandUpSlower;
        lying_ = span > 0.0f ? std::max(lying_ - dt / span, 0.0f) : 0.0f;
        show();
    }
}

}  // namespace furrow
