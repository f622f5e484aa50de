#pragma once
// The full-screen cover that hides every abrupt change of the world. A fade
// out raises it from transparent to opaque and leaves it shown; a fade in
// sinks it from opaque to transparent and hides it. Fades run on game time
// and never cancel each other: the one that ends last leaves its alpha.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/util/Ui.h"

namespace furrow::game {

class UIFader : public Component {
public:
    enum class FADE { FadeIn = 0, FadeOut = 1 };

    Ref<Image> img;
    SequenceHandle co;

    void onCreate() override;
    void Fade(FADE fadeDir, float fadeDuration, float StartDelay);
    // A fade through the hub's fader (callers never keep the fader); nothing without one.
    static void FadeScreen(FADE fadeDir, float fadeDuration);
    // The same with the direction as its stored number (0 in, 1 out); other numbers do nothing.
    void FadeByNumber(int fadeDir, float fadeDuration, float StartDelay);

    static void reflect(Reflector<UIFader>& r);

private:
    Sequence FadeSequence(float From, float To, float Duration, float StartDelay, bool DisableOnFinish);
};

}  // namespace furrow::game
