/*
 * Moves a fork carriage up and down its mast and keeps track of the load on it. Keys and on-screen
 * buttons meet in the player manager's lift flags: onUpdate sets them from the keys, and
 * onFixedUpdate reads them and moves the carriage. The carriage's local height is the only record
 * of where the fork is. takeLoad and dropLoad switch the carried state, the load and the cue
 * together, while the lift hint is worked out anew in onUpdate.
 */
#include "game/play/ForkLifter.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "game/play/LevelLinks.h"
#include "game/play/PlayerManager.h"
#include "game/state/PrefKeys.h"
#include "game/util/Ui.h"

namespace furrow::game {

void ForkLifter::reflect(Reflector<ForkLifter>& r) {
    r.field("carriage", &ForkLifter::carriage)
        .field("load", &ForkLifter::load)
        .field("liftHint", &ForkLifter::liftHint)
        .field("lowest", &ForkLifter::lowest)
        .field("highest", &ForkLifter::highest)
        .field("liftSpeed", &ForkLifter::liftSpeed)
        .field("camDistance", &ForkLifter::camDistance)
        .field("camHeight", &ForkLifter::camHeight)
        .field("camSide", &ForkLifter::camSide)
        .field("camLookHeight", &ForkLifter::camLookHeight)
        .field("camLookAhead", &ForkLifter::camLookAhead)
        .field("loadedSound", &ForkLifter::loadedSound)
        .field("loadedCue", &ForkLifter::loadedCue)
        .field("cueSeconds", &ForkLifter::cueSeconds);
}

void ForkLifter::onCreate() {
    // Keyboard players work the fork with R/F or Page Up/Page Down, beside the
    // on-screen buttons (a phone has only those).
    Input* in = Input::of(engine());
    // The bindings live in the engine's Input, not here, so a later fork-lifter that finds
    // kUpAction bound adds no second set. This one check stands for both actions.
    if (!in || in->hasAction(kUpAction)) return;
    in->bindKey(kUpAction, "R");
    in->bindKey(kUpAction, "PageUp");
    in->bindKey(kDownAction, "F");
    in->bindKey(kDownAction, "PageDown");
}

// Each time the player takes it over it stands with its fork down and empty.
void ForkLifter::onEnable() {
    setCarriageHeight(lowest);
    dropLoad();
}

void ForkLifter::takeLoad() {
    carrying_ = true;
    setActive(load, true);
    if (AudioSource* sound = loadedSound.get()) {
        sound->setVolume(keys::SFXVol.get());  // an effect, as loud as the player set effects
        sound->play();
    }
    setActive(loadedCue, true);
    // A countdown left from an earlier load would hide the new cue too early.
    cue_.stop();
    cue_ = startSequence(HideCue());
}

Sequence ForkLifter::HideCue() {
    co_await wait(cueSeconds);
    setActive(loadedCue, false);
}

void ForkLifter::dropLoad() {
    carrying_ = false;
    setActive(load, false);
    setActive(liftHint, false);
    cue_.stop();
    setActive(loadedCue, false);
}

// The small slack keeps rounding from leaving the hint on at the top: with highest at 1.8, the
// fork counts as fully raised from 1.799.
bool ForkLifter::canRise() const { return carriage && carriage->transform().localPosition().y < highest - 1e-3f; }

float ForkLifter::forkHeight() const { return carriage ? carriage->transform().localPosition().y - lowest : 0.0f; }

void ForkLifter::setCarriageHeight(float h) {
    if (!carriage) return;
    glm::vec3 p = carriage->transform().localPosition();
    // Needs lowest <= highest, as std::clamp does.
    p.y = std::clamp(h, lowest, highest);
    carriage->transform().setLocalPosition(p);
}

// The keys set the same flags as the on-screen buttons.
void ForkLifter::onUpdate() {
    setActive(liftHint, carrying_ && canRise());
    Input* in = Input::of(engine());
    PlayerManager* pm = level::players();
    if (!in || !pm) return;
    // Only a key's press and release are passed on, so an idle key does not clear a flag that a
    // held on-screen button has set.
    if (in->pressed(kUpAction)) pm->LiftForkUp(true);
    if (in->released(kUpAction)) pm->LiftForkUp(false);
    if (in->pressed(kDownAction)) pm->LetForkDown(true);
    if (in->released(kDownAction)) pm->LetForkDown(false);
}

void ForkLifter::onFixedUpdate() {
    PlayerManager* pm = level::players();
    if (!pm || !carriage) return;
    // Both flags at once cancel out to 0 and the fork stands still.
    const float way = (pm->moveLifterUp ? 1.0f : 0.0f) - (pm->moveLifterDown ? 1.0f : 0.0f);
    if (way == 0.0f) return;
    setCarriageHeight(carriage->transform().localPosition().y + way * liftSpeed * engine().clock().frameTime());
}

}  // namespace furrow::game
