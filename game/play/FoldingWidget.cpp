/*
 * Opens and folds a tray on taps, and folds it unasked once `foldAfter` seconds of real time have
 * run since its last use. Listeners hung on the tray's controls at creation and the check in
 * onUpdate meet only in lastUse_.
 */
#include "game/play/FoldingWidget.h"

#include "engine/core/Engine.h"
#include "engine/ui/Controls.h"
#include "game/sound/SoundManager.h"
#include "game/util/Ui.h"

namespace furrow::game {

void FoldingWidget::reflect(Reflector<FoldingWidget>& r) {
    r.field("tray", &FoldingWidget::tray).field("foldAfter", &FoldingWidget::foldAfter);
    r.op("Toggle", &FoldingWidget::Toggle);
}

// Every press in the tray keeps it open a while longer.
void FoldingWidget::onCreate() {
    if (!tray) return;
    // The listeners hold a Ref and test it, so a press that comes after the widget is gone does
    // nothing.
    const Ref<FoldingWidget> self(this);
    for (Button* b : tray->getComponentsInChildren<Button>(/*includeInactive=*/true))
        b->clickListeners.emplace_back([self] {
            if (self) self->used();
        });
    for (ui::Toggle* t : tray->getComponentsInChildren<ui::Toggle>(/*includeInactive=*/true))
        t->changeListeners.emplace_back([self](bool) {
            if (self) self->used();
        });
}

bool FoldingWidget::isOpen() const { return tray && tray->activeSelf(); }

void FoldingWidget::used() { lastUse_ = engine().clock().realTime(); }

void FoldingWidget::Toggle() {
    SoundManager::click();
    if (!tray) return;
    const bool open = !isOpen();
    setActive(tray, open);
    // Without this stamp a tray opened long after its last press would fold in the next onUpdate.
    if (open) used();
}

void FoldingWidget::onUpdate() {
    if (isOpen() && engine().clock().realTime() - lastUse_ >= foldAfter) setActive(tray, false);
}

}  // namespace furrow::game
