/*
 * Keeps a single silent volume hold while the window lacks focus, taken once and released when
 * focus returns.
 */
#include "app/BackgroundMute.h"

#include "engine/audio/AudioSystem.h"

namespace furrow {

void BackgroundMute::focusChanged(Engine& engine, bool focused) {
    if (focused) {
        hold_.release();
        return;
    }
    if (muted()) return;
    if (AudioSystem* audio = AudioSystem::of(engine)) hold_ = audio->holdVolume(VolumeHold::Unfocused, 0.0f);
}

}  // namespace furrow
