// The driving screen's speedometer shows the speed of the tractor being
// driven in whole km/h, and 0 once nobody drives.
#include <cmath>

#include "engine/ui/Graphics.h"
#include "kits/vehicle/SpeedReadout.h"
#include "tests/vehicle/HandlingCourse.h"

using namespace furrow;
using namespace furrow::test;

namespace {

TEST(SpeedReadoutTest, ShowsTheDrivenTractorsSpeed) {
    HandlingCourse c;
    Object& label = c.engine().createObject("Speed");
    auto* text = label.addComponent<ui::Text>();
    label.addComponent<SpeedReadout>();
    c.steps(1);
    EXPECT_EQ(text->text, "0 km/h");
    c.press("W");
    c.advance(2.0);
    EXPECT_GT(c.kmh(), 10.0f);
    EXPECT_EQ(text->text, std::to_string(std::lround(c.kmh())) + " km/h");
    c.controller().setEnabled(false);  // the farmer got off
    c.steps(1);
    EXPECT_EQ(text->text, "0 km/h");
}

}  // namespace
