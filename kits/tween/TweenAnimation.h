#pragma once
// A tween on its object: moves it (local position), scales it, or fades it
// between two values, once, repeating or back and forth, when asked to play
// (or on start). Fading acts through an alpha setter that the UI code gives,
// e.g. anim->setAlphaSetter([img](float a) { img->setAlpha(a); }).
//
// Scene data (a hint arrow bobbing towards the joystick):
//   { "type": "TweenAnimation", "kind": "Move", "from": [0, 0, 0], "to": [0, 20, 0],
//     "duration": 0.6, "ease": "SineInOut", "loop": "PingPong", "playOnStart": true }
#include <functional>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "kits/tween/Tween.h"

namespace furrow {
class TypeRegistry;
}

namespace furrow::kits {

class TweenAnimation : public Component {
public:
    enum class Kind { Move, Scale, Fade };
    enum class Loop { Once, Restart, PingPong };

    Kind kind = Kind::Move;
    glm::vec3 from{0.0f};      // Fade uses x as the alpha
    glm::vec3 to{0.0f};
    float duration = 1.0f;     // seconds of one run from `from` to `to`
    float delay = 0.0f;        // seconds before the first run
    Ease ease = Ease::QuadInOut;
    Loop loop = Loop::Once;
    int loopCount = -1;        // runs when looping (a ping-pong there and back is two); -1 forever
    bool playOnStart = false;
    bool realTime = true;      // on the real clock (runs while the game is paused)

    static void reflect(Reflector<TweenAnimation>& r);

    // Starts from the beginning (after the delay).
    void play();
    // Stops and puts the object back at `from`.
    void stop();
    // Stops where it is.
    void pause();
    void resume();
    bool isPlaying() const { return playing_; }
    // Seconds into the animation since play(), the delay included.
    double elapsed() const { return elapsed_; }

    void setAlphaSetter(std::function<void(float)> setter) { setAlpha_ = std::move(setter); }
    void setOnComplete(std::function<void()> fn) { onComplete_ = std::move(fn); }

    void onStart() override;
    void onEnable() override;
    void onDisable() override;

private:
    friend class TweenSystem;
    void advance(float dt);
    void applyAt(float progress);  // progress of a forward run, 0..1, before easing

    bool playing_ = false;
    bool pausedByDeactivation_ = false;
    bool skipTick_ = false;  // (re)started inside a frame, before the tweens' point of it
    double elapsed_ = 0.0;
    std::function<void(float)> setAlpha_;
    std::function<void()> onComplete_;
};

void registerTweenTypes(TypeRegistry& registry);

}  // namespace furrow::kits
