/*
 * Keeps a level's tally. onStart() clears it, then count() carries each reported volume through
 * the whole step: mark it, switch the targets, redraw the label, and either announce the win or
 * aim the route again. counted_ runs parallel to targets, and isOpen() is the shared test behind
 * arming, counting and routing.
 */
#include "game/tasks/LevelGoal.h"

#include <fmt/format.h>

#include <glm/geometric.hpp>

#include "game/play/Bodies.h"
#include "game/play/LevelController.h"
#include "game/play/LevelLinks.h"
#include "game/tasks/GameplayScript_Handler.h"
#include "game/tasks/LoadCropTrigger.h"
#include "game/util/Ui.h"

namespace furrow::game {

void LevelGoal::reflect(Reflector<LevelGoal>& r) {
    r.field("targets", &LevelGoal::targets)
        .field("inOrder", &LevelGoal::inOrder)
        .field("cropsToUnload", &LevelGoal::cropsToUnload)
        .field("cropDropPoint", &LevelGoal::cropDropPoint);
}

void LevelGoal::onStart() {
    counted_.assign(targets.size(), false);
    crops_ = 0;
    finished_ = false;
    arm();
    showProgress();
    reroute();
}

int LevelGoal::done() const {
    int n = crops_;
    for (bool c : counted_) n += c;
    return n;
}

bool LevelGoal::isOpen(size_t target) const {
    if (target >= counted_.size() || counted_[target]) return false;
    if (!inOrder) return true;
    // Crops come first: with cropsToUnload 2 and crops_ 1, even target 0 stays closed.
    if (crops_ < cropsToUnload) return false;
    // With counted_ {true, false, false} only index 1 is open; index 2 fails at k = 1.
    for (size_t k = 0; k < target; ++k)
        if (!counted_[k]) return false;
    return true;
}

std::vector<Object*> LevelGoal::openTargets() const {
    std::vector<Object*> out;
    for (size_t i = 0; i < targets.size(); ++i)
        if (isOpen(i) && targets[i]) out.push_back(targets[i].get());
    return out;
}

// Open targets show; counted ones and, in order, the ones not yet due are switched off.
void LevelGoal::arm() {
    for (size_t i = 0; i < targets.size(); ++i) setActive(targets[i], isOpen(i));
}

void LevelGoal::count(Object& volume) {
    if (finished_) return;
    // Crops are matched by tag, not identity; once enough are in, a drop volume falls through to
    // the target search.
    if (crops_ < cropsToUnload && volume.tag() == LoadCropTrigger::kDropTag) {
        ++crops_;
    } else {
        size_t i = 0;
        while (i < targets.size() && !(targets[i].get() == &volume && isOpen(i))) ++i;
        if (i == targets.size()) return;  // not one of this goal's open targets
        counted_[i] = true;
    }
    arm();
    showProgress();
    if (met()) {
        // Set before the win is announced, so later reports return at the top and the level is won
        // once.
        finished_ = true;
        if (LevelController* c = levelController()) c->levelFail_CompleteStatusEvent(true);
        return;
    }
    reroute();
}

void LevelGoal::showProgress() const {
    if (GameplayScript_Handler* c = GameplayScript_Handler::gsh.get())
        setText(c->goalText, fmt::format("{} / {}", done(), total()));
}

// The route leads to the trolley while crops remain, then to the nearest open target.
void LevelGoal::reroute() {
    Object* next = crops_ < cropsToUnload ? cropDropPoint.get() : nullptr;
    if (!next) {
        Object* from = drivenVehicle();
        if (!from) from = level::currentTruck();
        float best = 0.0f;
        for (Object* t : openTargets()) {
            // With no vehicle each distance is 0, and the strict comparison keeps the first open
            // target in the list.
            const float d = from ? glm::distance(from->transform().position(), t->transform().position()) : 0.0f;
            if (!next || d < best) next = t, best = d;
        }
    }
    heading_ = Ref<Object>(next);
    // Null when nothing is open.
    if (LevelController* c = levelController()) c->routeTo(next);
}

}  // namespace furrow::game
