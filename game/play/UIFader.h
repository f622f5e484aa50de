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
    // The cover is up: a fade runs or the screen is left covered. It draws over
    // every panel and takes every tap.
    bool covering() const { return img && img->enabled(); }
    // A panel that must stay in reach over a fade (the pause panel: pausing
    // holds the world, and the fade with it, at a crawl) lifts the cover while
    // it is up: hidden, the fade running on under it, and back as the fade
    // then is when the panel goes.
    void lift(bool lifted);
    bool lifted() const { return lifted_; }
    // The same through the hub's fader; nothing without one.
    static void LiftCover(bool lifted);

    static void reflect(Reflector<UIFader>& r);

private:
    Sequence FadeSequence(float From, float To, float Duration, float StartDelay, bool DisableOnFinish);
    // Shows or hides the cover, or only notes it while the cover is lifted.
    void showCover(bool shown);

    bool lifted_ = false;
    bool shownUnder_ = false;  // what the cover is while lifted
};

}  // namespace furrow::game
