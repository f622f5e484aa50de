#pragma once
// A path of direction arrows on the ground leading to a task. RefreshDirection
// turns each piece but the last to point at the next one and then tilts it
// onto the ground found straight below it, so the arrows lie flat on slopes
// too; a piece with nothing below keeps pointing straight at the next. The
// last piece (usually the end spot) keeps the turn it was given.
//
//   {"name": "Arrows", "components": [
//      {"type": "DrawArrow", "Points": ["A0", "A1", "End"]},
//      {"type": "OnEvent", "start": [{"target": ".", "component": "DrawArrow", "op": "RefreshDirection"}]}],
//    "children": [{"prefab": "tasks/arrow", "name": "A0", "position": [4, 0.35, 10]}, ...]}
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace furrow::game {

class DrawArrow : public Component {
public:
    // Far enough to find the ground under any piece of a level.
    static constexpr float kGroundSearch = 10000.0f;

    Ref<Object> ArrowPrefab;          // the piece the path is made of (for whoever lays new paths)
    std::vector<Ref<Object>> Points;  // the pieces, in path order

    void RefreshDirection();

    static void reflect(Reflector<DrawArrow>& r);
};

}  // namespace furrow::game
