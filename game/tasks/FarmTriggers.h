#pragma once
// Three small volumes of the farm: the seed-shop spot, the pond that swallows
// the tractor, and the finish of a level.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace furrow::game {

// Seed-shop spot: in the first three modes it opens the shop once; in the
// fourth it parks the tractor and re-arms once the tractor has driven away.
class ShopTrigger : public Component {
public:
    float triggerReActivateDistance = 10.0f;
    Ref<Object> triggerParticals;
    Ref<Object> triggerIndicator;

    void onTriggerEnter(Collider& other) override;
    void onUpdate() override;
    static void reflect(Reflector<ShopTrigger>& r);

private:
    bool updateTriggerState = false;
};

// Deep water: a tractor in it becomes immovably heavy.
class WaterLevel : public Component {
public:
    void onStart() override;
    void onTriggerStay(Collider& other) override;
    void onTriggerExit(Collider& other) override;
    static void reflect(Reflector<WaterLevel>& r);

private:
    float normalMass = 1350.0f;
    float heavyMass = 500000.0f;
    Ref<Object> rb;  // the tractor current on the first frame
};

// The finish: stops the tractor behind a fade and completes the level, with
// or without confetti.
class LevelEndTrigger : public Component {
public:
    bool playconfettiParticals = false;
    Ref<Object> triggered_Particles;
    Ref<Object> triggeredItems;

    void onTriggerEnter(Collider& other) override;
    void GameDone();
    static void reflect(Reflector<LevelEndTrigger>& r);

private:
    Sequence FadeInDelay();
    Ref<Object> currentTractor;
};

}  // namespace furrow::game
