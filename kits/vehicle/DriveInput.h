#pragma once
// The player's driving controls as three axes. Whoever reads the device (the
// on-screen pedals and wheel, a keyboard, a test) writes them; vehicles read
// them. Share one through the engine: engine.setService(std::make_shared<DriveInput>()).
namespace furrow {

struct DriveInput {
    float throttle = 0.0f;  // 0..1 (below 0 acts as the brake pedal)
    float brake = 0.0f;     // 0..1; held at a standstill it reverses
    float steer = 0.0f;     // -1 full left .. 1 full right
    bool handbrake = false;
};

}  // namespace furrow
