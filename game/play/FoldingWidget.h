#pragma once
// A widget that keeps out of the player's way: only its button shows until a
// tap opens its tray beside it; a second tap, or `foldAfter` seconds of real
// time without a press in the tray, fold the tray away again. The level
// screen's song buttons live in one, in the corner under the instruction bar.
//
//   {"prefab": "ui/button_round", "name": "MusicPlayer", "components": [
//      {"type": "FoldingWidget", "tray": "Tray", "foldAfter": 5}], ...}
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace furrow::game {

class FoldingWidget : public Component {
public:
    Ref<Object> tray;
    float foldAfter = 5.0f;

    // Opens a folded tray, folds an open one.
    void Toggle();
    bool isOpen() const;

    void onCreate() override;
    void onUpdate() override;
    static void reflect(Reflector<FoldingWidget>& r);

private:
    void used();
    double lastUse_ = 0.0;  // real time of the opening or of the last press in the tray
};

}  // namespace furrow::game
