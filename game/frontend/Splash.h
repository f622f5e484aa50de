#pragma once
// The first scene. On the very first start it asks for the player's
// agreement to the privacy policy (accept goes on, decline leaves the game);
// then the splash artwork shows, its loading bar fills, and the profile scene
// follows until the player has filled in a profile, the main menu after that.
//
// States: consent (Consent_Panel shown) -> splash (splash_Panel shown) ->
// loading (loadingPanel shown, the bar fills) -> the next scene is requested
// once (timerCompleted). The loading panel comes up `splashHold` seconds of
// real time after the splash panel is shown.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/util/Ui.h"

namespace furrow::game {

class Splash : public Component {
public:
    Ref<Object> splash_Panel;
    Ref<Object> Consent_Panel;
    bool isLoading = true;
    Ref<Object> loadingPanel;
    Ref<Slider> loadingBar;     // range up to 100; the next scene is requested at 99
    float timeSmoother = 1.0f;  // bar units per second of frame time: set it in the scene
    bool timerCompleted = false;
    float splashHold = 0.5f;    // seconds the artwork shows before the bar comes up
    // The window's first picture (a cold start) is `firstPicture`, quick to
    // draw; from the second frame `backdrop` (the 3D scene) takes its place.
    Ref<Object> backdrop;
    Ref<Object> firstPicture;

    static constexpr float kThreshold = 99.0f;

    void onCreate() override;
    void onStart() override;
    void onUpdate() override;

    void Consent_Yes();
    void Consent_No();
    void PrivacyPolicyLink(std::string url);

    static void reflect(Reflector<Splash>& r);

private:
    void showSplash();
    Sequence RaiseLoadingPanel();
    Sequence ShowBackdrop();
    void requestNextScene();
};

}  // namespace furrow::game
