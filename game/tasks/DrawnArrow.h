#pragma once
// One piece of an arrow path: names the path it belongs to.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/tasks/DrawArrow.h"

namespace furrow::game {

class DrawnArrow : public Component {
public:
    Ref<DrawArrow> m_DrawArrow;

    static void reflect(Reflector<DrawnArrow>& r) { r.field("m_DrawArrow", &DrawnArrow::m_DrawArrow); }
};

}  // namespace furrow::game
