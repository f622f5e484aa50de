#include "game/play/UIFader.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "game/state/Game_Controller.h"

namespace furrow::game {

void UIFader::reflect(Reflector<UIFader>& r) {
    r.field("img", &UIFader::img);
    // For scene bindings: a one-second fade either way.
    r.op("FadeOutQuick", ValueKind::None, [](UIFader& f, const Value&) { f.Fade(FADE::FadeOut, 1.0f, 0.0f); });
    r.op("FadeInQuick", ValueKind::None, [](UIFader& f, const Value&) { f.Fade(FADE::FadeIn, 1.0f, 0.0f); });
}

void UIFader::onCreate() {
    if (auto* hub = Game_Controller::Instance()) hub->ref_UIFader = Ref<UIFader>(this);
}

void UIFader::FadeScreen(FADE fadeDir, float fadeDuration) {
    auto* hub = Game_Controller::Instance();
    if (hub && hub->ref_UIFader) hub->ref_UIFader->Fade(fadeDir, fadeDuration, 0.0f);
}

void UIFader::FadeByNumber(int fadeDir, float fadeDuration, float StartDelay) {
    if (fadeDir != 0 && fadeDir != 1) return;
    Fade(static_cast<FADE>(fadeDir), fadeDuration, StartDelay);
}

void UIFader::Fade(FADE fadeDir, float fadeDuration, float StartDelay) {
    if (!img) return;
    switch (fadeDir) {
        case FADE::FadeOut: co = startSequence(FadeSequence(0.0f, 1.0f, fadeDuration, StartDelay, false)); break;
        case FADE::FadeIn: co = startSequence(FadeSequence(1.0f, 0.0f, fadeDuration, StartDelay, true)); break;
        default: break;
    }
}

Sequence UIFader::FadeSequence(float From, float To, float Duration, float StartDelay, bool DisableOnFinish) {
    // Nothing changes before the game clock has moved: a fade started while the
    // clock stands still (an ad's loading panel) leaves the cover as it is
    // until the game runs again. Running, this is the next frame, so a start
    // delay of 0 still lasts until the next frame.
    if (StartDelay > 0.0f) {
        co_await wait(StartDelay);
    } else {
        const double startedAt = engine().clock().time();
        co_await waitUntil([this, startedAt] { return engine().clock().time() > startedAt; });
    }
    float t = 0.0f;
    if (!img) co_return;
    Colour c = img->colour;
    img->setEnabled(true);
    img->colour = withAlpha(c, From);
    while (t < 1.0f) {
        if (!img) co_return;
        img->colour = withAlpha(img->colour, From + std::clamp(t, 0.0f, 1.0f) * (To - From));
        // A zero-length ramp finishes at once instead of dividing by zero.
        t += Duration > 0.0f ? engine().clock().frameTime() / Duration : 1.0f;
        co_await nextFrame();
    }
    if (!img) co_return;
    img->colour = withAlpha(img->colour, To);
    img->setEnabled(!DisableOnFinish);
}

}  // namespace furrow::game
