/*
 * Plays a level by reading the hints placed in the scene and answering with clicks and input axes.
 * Each frame settles the outcome first, then waiting panels, then buttons, and only when none of
 * these claims the frame does it drive. Whatever claims a frame also stops the drivers and zeroes
 * the axes, so nothing keeps rolling behind a panel. Progress is timed on the real clock, and lack
 * of it leads to backing off and finally to the reset button. A scene change clears what was
 * remembered of the last level.
 */
#include "game/play/AutoplayBot.h"

#include <fmt/format.h>
#include <memory>
#include <glm/geometric.hpp>

#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/ui/Controls.h"
#include "engine/ui/UiDriver.h"
#include "game/play/Bodies.h"
#include "game/play/LevelController.h"
#include "game/play/LevelLinks.h"
#include "game/play/LevelMeta.h"
#include "game/play/PlayerManager.h"
#include "game/state/LevelChoice.h"

namespace furrow::game {

namespace {
constexpr const char* kSource = "autoplay";
constexpr float kProgressMetres = 1.0f;   // moved this far: not stuck
constexpr double kBackOffSeconds = 1.6;
constexpr int kBackOffsBeforeReset = 2;

// Sums the straight pieces between route points: (0,0,0), (3,0,0), (3,0,4) gives 3 + 4 = 7. No
// pilot, no route or fewer than two points gives 0, which drive() treats as nothing left to be
// stuck on.
float routeLength(const Autopilot* pilot) {
    if (!pilot || !pilot->route) return 0.0f;
    const std::vector<glm::vec3> path = pilot->route->route();
    float length = 0.0f;
    for (size_t i = 1; i < path.size(); ++i) length += glm::distance(path[i - 1], path[i]);
    return length;
}
}  // namespace

void AutoplayBot::reflect(Reflector<AutoplayBot>& r) {
    r.field("pilot", &AutoplayBot::pilot)
        .field("keyboard", &AutoplayBot::keyboard)
        .field("useKeyboard", &AutoplayBot::useKeyboard)
        .field("engaged", &AutoplayBot::engaged)
        .field("attract", &AutoplayBot::attract)
        .field("stuckSeconds", &AutoplayBot::stuckSeconds);
    r.op("Engage", &AutoplayBot::Engage);
}

void AutoplayBot::stopDrivers() {
    if (pilot) pilot->Engage(false);
    if (keyboard) keyboard->Engage(false);
}

// Stops both drivers even when switching on; drive() engages the right one on a later frame. The
// progress time restarts so that time spent disengaged does not count as being stuck.
void AutoplayBot::Engage(bool on) {
    engaged = on;
    stopDrivers();
    releaseControls();
    lastProgress_ = engine().clock().realTime();
}

// The request lives in the engine's services, not in a scene, so the bot of each newly loaded
// level finds it here.
void AutoplayBot::onStart() {
    if (const AutoplayRequest* r = engine().service<AutoplayRequest>(); r && r->on) {
        attract = r->attract;
        useKeyboard = r->keyboard;
        Engage(true);
    }
}

void AutoplayBot::request(Engine& engine, bool on, bool attract, bool keyboard) {
    AutoplayRequest* r = engine.service<AutoplayRequest>();
    if (!r) r = &engine.setService(std::make_shared<AutoplayRequest>());
    r->on = on;
    r->attract = attract;
    r->keyboard = keyboard;
    if (AutoplayBot* bot = engine.findComponent<AutoplayBot>()) {
        bot->attract = attract;
        bot->useKeyboard = keyboard;
        bot->Engage(on);
    }
}

// Looks for a bot on every 30th frame while it has none, since the level may still be loading. The
// frame cap is four times the frames the limit needs plus 600: 60 seconds at 0.25 a frame gives
// 240 * 4 + 600 = 1560. frameTime must be above zero.
AutoplayBot::Outcome AutoplayBot::playHeadless(Engine& engine, double frameTime, double limitSeconds) {
    const double end = engine.clock().time() + limitSeconds;
    // A stopped game clock cannot hold the run forever: frames are capped too.
    const long long maxFrames = static_cast<long long>(limitSeconds / frameTime) * 4 + 600;
    Ref<AutoplayBot> bot;
    for (long long frame = 0; engine.clock().time() < end && frame < maxFrames; ++frame) {
        engine.frame(frameTime);
        if (!bot && frame % 30 == 0) bot = Ref<AutoplayBot>(engine.findComponent<AutoplayBot>());
        if (bot && bot->outcome() != Outcome::Playing) return bot->outcome();
    }
    return Outcome::Playing;
}

void AutoplayBot::onDisable() {
    if (engaged) releaseControls();
}

void AutoplayBot::releaseControls() {
    if (Input* in = Input::of(engine()))
        for (const char* axis : {"Throttle", "Brake", "Steer", "MoveX", "MoveY"}) in->setAxis(axis, 0.0f, kSource);
}

Object* AutoplayBot::body() const {
    if (Object* v = drivenVehicle()) return v;
    PlayerManager* pm = level::players();
    return pm && pm->tpCharacter && pm->tpCharacter->activeInHierarchy() ? pm->tpCharacter.get() : nullptr;
}

// Gathers the hints once per scene switch; the starting value of hintsScene_ makes the first call
// gather too. Inactive ones are included because panels and buttons are mostly hidden until
// needed. seen_ and held_ are keyed by hint address, so they must not outlive the scene.
void AutoplayBot::refreshHints() {
    const unsigned long long scene = engine().scenes().switches();
    if (scene == hintsScene_) return;
    hintsScene_ = scene;
    hints_.clear();
    for (AutoplayHint* h : engine().findComponents<AutoplayHint>(/*includeInactive=*/true)) hints_.emplace_back(h);
    seen_.clear();
    held_.clear();
    outcome_ = Outcome::Playing;
    backOffs_ = 0;
    lastProgress_ = engine().clock().realTime();
}

bool AutoplayBot::shown(const AutoplayHint& h) const { return h.object().activeInHierarchy(); }

void AutoplayBot::onUpdate() {
    if (!engaged) return;
    refreshHints();
    const double now = engine().clock().realTime();
    for (const auto& ref : hints_) {
        const AutoplayHint* h = ref.get();
        if (!h || !shown(*h)) continue;
        if (h->kind == AutoplayHint::Kind::Done) outcome_ = Outcome::Won;
        if (h->kind == AutoplayHint::Kind::Fail) outcome_ = Outcome::Lost;
    }
    // The outcome stays until the next scene switch, even if the screen that set it hides again.
    if (outcome_ != Outcome::Playing) {
        stopDrivers();
        releaseControls();
        if (attract && outcome_ == Outcome::Won) pressButtons(now);
        return;
    }
    for (const auto& ref : hints_)
        if (const AutoplayHint* h = ref.get(); h && h->kind == AutoplayHint::Kind::Wait && shown(*h)) {
            stopDrivers();
            releaseControls();
            // Waiting is not being stuck, so the progress time moves along with it.
            lastProgress_ = now;
            return;
        }
    if (pressButtons(now)) return;
    drive(now);
}

// Presses what a player would press now; true while a button is on screen
// (a player stops to press it rather than drive on).
bool AutoplayBot::pressButtons(double now) {
    bool any = false;
    for (const auto& ref : hints_) {
        AutoplayHint* h = ref.get();
        if (!h) continue;
        if (h->kind == AutoplayHint::Kind::Hold) {
            // hold() stands on the left so that it runs even when `any` is already true; otherwise
            // a button whose mark has hidden would not be let go.
            any = hold(*h) || any;
            continue;
        }
        const bool wanted = h->kind == AutoplayHint::Kind::Press ||
                            (h->kind == AutoplayHint::Kind::Next && attract && outcome_ == Outcome::Won);
        if (!wanted) continue;
        if (!shown(*h)) {
            seen_.erase(h);  // a button shown again later is pressed again
            continue;
        }
        auto* button = h->object().getComponent<ui::Button>();
        if (!button || !button->interactable) continue;
        // try_emplace keeps the time of the first sighting. With reactSeconds at 0.5, a button
        // first seen at 10.0 is clicked from 10.5 on. A pressed button still counts as on screen
        // until it hides, but is not clicked twice.
        auto [it, fresh] = seen_.try_emplace(h, Seen{now, false});
        any = true;
        if (it->second.pressed || now - it->second.since < h->reactSeconds) continue;
        // Refused while something covers it (a fade): try again next frame.
        if (!ui::uiClick(h->object())) it->second.pressed = true;
    }
    if (any) {
        stopDrivers();
        releaseControls();
        lastProgress_ = now;
    }
    return any;
}

// A held button stays down while its mark shows and is let go when it hides;
// true while held (a player stands still to work it).
bool AutoplayBot::hold(const AutoplayHint& h) {
    // The mark may sit on a child of the button, so the search climbs to the nearest object that
    // has one.
    Object* button = &h.object();
    while (button && !button->getComponent<ui::Button>()) button = button->parent();
    if (!button) return false;
    auto it = held_.find(&h);
    if (shown(h)) {
        // Recorded only once the press is accepted; a refused press is tried again next frame.
        if (it == held_.end() && !ui::uiHold(*button, true)) held_.emplace(&h, Ref<Object>(button));
        return true;
    }
    if (it != held_.end()) {
        if (Object* b = it->second.get(); b && b->activeInHierarchy()) ui::uiHold(*b, false);
        held_.erase(it);
    }
    return false;
}

void AutoplayBot::drive(double now) {
    Object* b = body();
    if (!b) return;
    // While backing off, no driver may be engaged again, or it would steer against the reversing.
    if (now < backingUntil_) return;
    // Walking is always the Autopilot's; driving the keyboard model's when asked.
    const bool byKeys = useKeyboard && keyboard && drivenVehicle();
    if (byKeys) {
        if (pilot && pilot->engaged) pilot->Engage(false);
        if (!keyboard->engaged) keyboard->Engage(true);
    } else {
        if (keyboard && keyboard->engaged) keyboard->Engage(false);
        if (pilot && !pilot->engaged) pilot->Engage(true);
    }
    const glm::vec3 pos = b->transform().position();
    // Measured from the last point of progress, not the last frame, so slow movement adds up:
    // steps of 0.4 m count at the third, 1.2 m away. Circling within a metre does not count.
    if (glm::distance(pos, lastPos_) >= kProgressMetres) {
        lastPos_ = pos;
        lastProgress_ = now;
        backOffs_ = 0;
        return;
    }
    if (now - lastProgress_ > stuckSeconds && routeLength(pilot.get()) > 3.0f) backOff(now);
}

// Stuck against something: back off with the wheel turned, then try again;
// when that does not free it either, press the reset button.
void AutoplayBot::backOff(double now) {
    // Gives each attempt a fresh stuckSeconds before the next one. The first turns the wheel to 1,
    // the second to -1, and the third presses reset and starts the count again.
    lastProgress_ = now;
    if (backOffs_ >= kBackOffsBeforeReset) {
        backOffs_ = 0;
        for (const auto& ref : hints_)
            if (AutoplayHint* h = ref.get(); h && h->kind == AutoplayHint::Kind::Unstuck && shown(*h)) {
                ui::uiClick(h->object());
                break;
            }
        return;
    }
    ++backOffs_;
    // The drivers stop first so that they do not write over the axes set below.
    stopDrivers();
    Input* in = Input::of(engine());
    if (!in) return;
    const float steer = backOffs_ % 2 ? 1.0f : -1.0f;
    if (drivenVehicle()) {
        in->setAxis("Throttle", 0.0f, kSource);
        in->setAxis("Brake", 1.0f, kSource);  // held at a standstill: reverse
        in->setAxis("Steer", steer, kSource);
    } else {
        in->setAxis("MoveX", steer, kSource);
        in->setAxis("MoveY", -1.0f, kSource);
    }
    backingUntil_ = now + kBackOffSeconds;
    // Pointer and duration are passed as parameters because a coroutine keeps copies of those,
    // while captures would be lost with the temporary lambda at the first wait.
    startSequence([](AutoplayBot* self, double seconds) -> Sequence {
        co_await waitReal(static_cast<float>(seconds));
        self->releaseControls();
    }(this, kBackOffSeconds));
}

std::string AutoplayBot::where() const {
    const LevelChoice& c = currentChoice();
    std::string task = "no level running";
    if (const LevelController* controller = levelController(); controller && !controller->runsTaskChain()) {
        task = "goal " + controller->goalProgress();
        const std::vector<Object*> open = controller->goalTargets();
        if (!open.empty()) {
            const glm::vec3 p = open.front()->transform().position();
            task += fmt::format(", {} open (first: {} at ({:.1f}, {:.1f}))", open.size(), open.front()->name(), p.x, p.z);
        }
    } else if (LevelMeta* l = level::meta()) {
        // checkPointnum counts from 0, so 1 with five tasks reads "task 2 of 5"; the text is left
        // out when there is no current task.
        const TaskDetails* t = l->currentTask();
        task = fmt::format("task {} of {}{}", l->checkPointnum + 1, l->levelTasks.size(),
                           t ? fmt::format(" (\"{}\")", t->dialogues) : std::string());
    }
    std::string at = "nobody to move";
    if (Object* b = body()) {
        const glm::vec3 p = b->transform().position();
        at = fmt::format("{} at ({:.1f}, {:.1f}, {:.1f})", drivenVehicle() ? "tractor" : "farmer", p.x, p.y, p.z);
    }
    return fmt::format("mode {} level {}: {}, {}", c.mode, c.level, task, at);
}

}  // namespace furrow::game
