/*
 * Turns a press of the back key into one action: the close calls of the topmost shown panel, else
 * the screen's own calls, else quitting. Each late update notes whether a text field has focus,
 * and the next update reads that note.
 */
#include "game/frontend/BackKey.h"

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/ui/UiSystem.h"

namespace furrow::game {

void BackKey::reflect(Reflector<BackKey>& r) {
    r.field("panels", &BackKey::panels).field("onBack", &BackKey::onBack).field("quitOnBack", &BackKey::quitOnBack);
    r.op("press", &BackKey::press);
}

void BackKey::onUpdate() {
    Input* in = Input::of(engine());
    if (!in || !in->pressed("Back")) return;
    if (editing_) return;
    press();
}

void BackKey::onLateUpdate() {
    ui::UiSystem* ui = ui::UiSystem::of(engine());
    editing_ = ui && ui->focusedField();
}

void BackKey::press() {
    // Searched from the end, since the last listed panel lies on top.
    for (auto it = panels.rbegin(); it != panels.rend(); ++it) {
        if (!it->panel || !it->panel->activeInHierarchy()) continue;
        ui::runCalls(it->close, {}, object().path());
        return;
    }
    if (!onBack.empty()) ui::runCalls(onBack, {}, object().path());
    else if (quitOnBack) Platform::quit();
}

}  // namespace furrow::game
