#pragma once
// The notice that what the player does in this run will not be kept: shown
// on every screen while the settings store only reads the saved progress or
// could not be used at all (another copy of the game holds the data folder,
// the folder or the disk cannot be written, the file cannot be read). The
// progress saved before is still shown; this says, in one line, why this
// run's own is not. Hidden while progress is kept.
//
// One per scene, on a layer of its own above the screens; it lets taps through.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/util/Ui.h"

namespace furrow::game {

class ProgressNotice : public Component {
public:
    // The notice's layer (shown or hidden as a whole) and the line saying why.
    Ref<Object> noticeLayer;
    Ref<Text> reasonText;

    void onStart() override;

    static void reflect(Reflector<ProgressNotice>& r);
};

}  // namespace furrow::game
