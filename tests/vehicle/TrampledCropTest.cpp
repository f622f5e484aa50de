// Standing crop rows lie down under a tractor that drives through them, and
// only under a tractor: a row it misses, or one the farmer walks through,
// stays standing.
#include "engine/physics/CharacterMover.h"
#include "kits/vehicle/TrampledCrop.h"
#include "tests/vehicle/HandlingCourse.h"

using namespace furrow;
using namespace furrow::test;

namespace {

// A wheat row across the way at (x, z), 4 m long, with its model as a child.
TrampledCrop& row(HandlingCourse& c, float x, float z) {
    Object& r = c.engine().createObject("Wheat");
    r.transform().setPosition({x, 0, z});
    auto* volume = r.addComponent<BoxCollider>();
    volume->isTrigger = true;
    volume->size = {4.0f, 1.0f, 0.6f};
    volume->center = {0, 0.5f, 0};
    Object& model = c.engine().createObject("Model", &r);
    auto* crop = r.addComponent<TrampledCrop>();
    crop->crop = Ref<Object>(&model);
    return *crop;
}
float heightOf(TrampledCrop& crop) { return crop.object().findChild("Model")->transform().localScale().y; }

TEST(TrampledCropTest, RowsLieDownUnderTheTractorAndNowhereElse) {
    HandlingCourse c;
    TrampledCrop& first = row(c, 0, 10);
    TrampledCrop& second = row(c, 0, 14);
    TrampledCrop& missed = row(c, 20, 10);
    TrampledCrop& walked = row(c, -20, 4);
    Object& farmer = c.engine().createObject("Farmer");
    farmer.setTag("Farmer");
    farmer.transform().setPosition({-20, 0, 0});
    auto* mover = farmer.addComponent<CharacterMover>();
    mover->useSharedInput = false;
    mover->setMoveInput({0, 1});
    c.press("W");
    c.advance(4.0);
    EXPECT_GT(c.where().y, 20.0f) << "drove through both rows";
    for (TrampledCrop* flat : {&first, &second}) {
        EXPECT_FLOAT_EQ(flat->flattened(), 1.0f);
        EXPECT_NEAR(heightOf(*flat), flat->flattenedHeight, 1e-4f);
    }
    EXPECT_GT(farmer.transform().position().z, 6.0f) << "the farmer walked through his row";
    for (TrampledCrop* standing : {&missed, &walked}) {
        EXPECT_EQ(standing->flattened(), 0.0f);
        EXPECT_FLOAT_EQ(heightOf(*standing), 1.0f);
    }
}

TEST(TrampledCropTest, ARowThatRecoversStandsUpOnceTheTractorHasGone) {
    HandlingCourse c;
    TrampledCrop& grass = row(c, 0, 10);
    grass.recoverSeconds = 1.0f;
    c.press("W");
    c.timeUntil([&] { return grass.flattened() > 0.0f; }, 5.0);
    c.advance(0.5);
    EXPECT_FLOAT_EQ(grass.flattened(), 1.0f) << "down in a quarter of a second";
    c.advance(1.0);
    EXPECT_GT(grass.flattened(), 0.0f) << "still down just after the tractor left";
    c.advance(3.0);
    EXPECT_EQ(grass.flattened(), 0.0f);
    EXPECT_FLOAT_EQ(heightOf(grass), 1.0f);
}

}  // namespace
