#pragma once
namespace furrow {

// Why the master volume is held down (AudioSystem::holdVolume). The engine
// keeps the list; what each reason means is the game's.
enum class VolumeHold {
    Unfocused,  // the window is in the background, like a phone app sent away
    SoundOff,   // the player switched the game's sound off
    Ad,         // an advert is being fetched or shown
};

}  // namespace furrow
