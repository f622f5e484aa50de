#pragma once
// One tractor of the vehicle store: its display model in the store scene,
// its name, and its three ratings (percentages, as the bars show them).
#include <string>

#include "engine/core/Reflect.h"
#include "engine/core/Ref.h"

namespace furrow {
class Object;
}

namespace furrow::game {

struct TractorDetails {
    Ref<Object> model;
    std::string name;
    float speed = 0.0f;
    float brakes = 0.0f;
    float sensitivity = 0.0f;

    static void reflect(Reflector<TractorDetails>& r);
};

}  // namespace furrow::game
