// Static batching through RenderSystem on a NullRenderer: scenery that stays
// put is merged into patch batches, and anything that moves, changes, hides
// or goes draws on its own again at once, so the picture never lags.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/StaticBatcher.h"

using namespace furrow;

namespace {

class StaticBatcherTest : public ::testing::Test {
 protected:
  void SetUp() override {
    null = std::make_shared<NullRenderer>(glm::ivec2(1280, 720));
    system = std::make_shared<RenderSystem>(engine, null);
    system->setStaticBatching(true);
    engine.addSystem(system);
    Object& cam = engine.createObject("Cam");
    cam.transform().setPosition({0, 10, -30});
    cam.transform().lookAt({0, 0, 10});
    cam.addComponent<Camera>();
  }

  MeshRenderer& addBox(const std::string& name, glm::vec3 position) {
    Object& o = engine.createObject(name);
    o.transform().setPosition(position);
    return *o.addComponent<MeshRenderer>();
  }
  // Four boxes a few metres apart: one patch of ground.
  void addFence() {
    for (int i = 0; i < 4; ++i) fence.push_back(&addBox("Post" + std::to_string(i), {float(i) * 2.0f + 1.0f, 0, 5}));
  }
  const FrameRecord& frame() {
    engine.frame(1.0 / 60.0);
    return null->lastFrame();
  }
  // The frame that first sees them, then kSettleFrames still ones: merged.
  void settle() {
    for (int i = 0; i <= StaticBatcher::kSettleFrames; ++i) frame();
  }
  const std::vector<StaticBatcher::Batch>& batches() { return system->batcher().batches(); }
  // The draw of an object on its own (not merged into a batch) at `position`.
  const FrameRecord::MeshDraw* drawAt(const FrameRecord& f, glm::vec3 position) {
    for (const auto& d : f.meshes)
      if (glm::length(glm::vec3(d.world[3]) - position) < 1e-4f && d.world != glm::mat4(1.0f)) return &d;
    return nullptr;
  }

  Engine engine;
  std::shared_ptr<NullRenderer> null;
  std::shared_ptr<RenderSystem> system;
  std::vector<MeshRenderer*> fence;
};

}  // namespace

TEST_F(StaticBatcherTest, SceneryThatStaysPutMergesIntoOneDrawPerPatch) {
  addFence();
  addBox("FarField", {100, 0, 100});  // another patch, alone there: not worth a batch
  frame();
  EXPECT_EQ(frame().meshes.size(), 5u) << "not settled yet: every box on its own";

  settle();
  const FrameRecord& f = frame();
  ASSERT_EQ(batches().size(), 1u);
  const StaticBatcher::Batch& b = batches().front();
  EXPECT_EQ(b.members.size(), 4u);
  EXPECT_EQ(null->meshVertices(b.mesh), 4 * 24u) << "four boxes of 24 vertices, placed in one mesh";
  EXPECT_NEAR(b.centre.x, 4.0f, 1e-4f) << "the batch is where its members are";
  EXPECT_NEAR(b.centre.z, 5.0f, 1e-4f);
  ASSERT_EQ(f.meshes.size(), 2u) << "the batch and the box in the far patch";
  EXPECT_TRUE(drawAt(f, {100, 0, 100}));
  const bool batchDrawn = f.meshes[0].mesh == b.mesh || f.meshes[1].mesh == b.mesh;
  EXPECT_TRUE(batchDrawn);
  for (const auto& d : f.meshes)
    if (d.mesh == b.mesh) {
      EXPECT_EQ(d.world, glm::mat4(1.0f)) << "merged vertices are already in the world";
    }
  EXPECT_EQ(system->drawnMeshes(), 5) << "members count as drawn";
  EXPECT_EQ(system->drawnBatches(), 1);
}

TEST_F(StaticBatcherTest, AMemberThatMovesDrawsOnItsOwnAtOnceAndTheRestMergeAgain) {
  addFence();
  settle();
  ASSERT_EQ(batches().size(), 1u);

  fence[1]->transform().setPosition({3, 1, 5});
  const FrameRecord& f = frame();
  EXPECT_TRUE(drawAt(f, {3, 1, 5})) << "drawn where it is now, the same frame";
  ASSERT_EQ(batches().size(), 1u);
  EXPECT_EQ(batches().front().members.size(), 3u) << "the others merged again without it";
  EXPECT_EQ(f.meshes.size(), 2u);
}

TEST_F(StaticBatcherTest, HiddenChangedOrDestroyedMembersLeaveThePictureTheSameFrame) {
  addFence();
  settle();
  ASSERT_EQ(batches().size(), 1u);

  fence[0]->object().setActive(false);
  frame();
  ASSERT_EQ(batches().size(), 1u);
  EXPECT_EQ(batches().front().members.size(), 3u);

  fence[1]->material.colour = Colour(1, 0, 0, 1);
  const FrameRecord::MeshDraw* recoloured = drawAt(frame(), {3, 0, 5});
  ASSERT_TRUE(recoloured) << "out of the batch the frame its colour changed";
  EXPECT_EQ(recoloured->material.colour, Colour(1, 0, 0, 1));
  EXPECT_EQ(batches().front().members.size(), 2u);

  engine.destroy(fence[2]->object());
  frame();  // destroyed at the end of this frame
  const FrameRecord& after = frame();
  EXPECT_TRUE(batches().empty()) << "one member left: it draws alone";
  EXPECT_EQ(after.meshes.size(), 2u) << "the recoloured box and the last post";
}

TEST_F(StaticBatcherTest, TurningBatchingOffDrawsEverythingAlone) {
  addFence();
  settle();
  ASSERT_EQ(batches().size(), 1u);
  system->setStaticBatching(false);
  EXPECT_TRUE(batches().empty());
  EXPECT_EQ(frame().meshes.size(), 4u);
}

// Renderers that do not join the ordinary posts' batch beside them: never
// merged (see-through, mirrored, overbright, bigger than a patch) or merged
// only with their own kind (another layer, a texture).
struct LeftOutCase {
  const char* name;
  void (*make)(MeshRenderer&);
};

class LeftOut : public StaticBatcherTest, public ::testing::WithParamInterface<LeftOutCase> {};

TEST_P(LeftOut, DrawsOnItsOwnBesideABatch) {
  addFence();
  GetParam().make(*fence[0]);
  settle();
  ASSERT_EQ(batches().size(), 1u);
  EXPECT_EQ(batches().front().members.size(), 3u);
  EXPECT_FALSE(fence[0]->resolved().batched);
}

INSTANTIATE_TEST_SUITE_P(
    StaticBatcher, LeftOut,
    ::testing::Values(
        LeftOutCase{"SeeThrough", [](MeshRenderer& m) { m.material.transparent = true; }},
        LeftOutCase{"Mirrored", [](MeshRenderer& m) { m.transform().setLocalScale({-1, 1, 1}); }},
        LeftOutCase{"OverbrightColour", [](MeshRenderer& m) { m.material.colour = Colour(2, 1, 1, 1); }},
        LeftOutCase{"BiggerThanAPatch",
                    [](MeshRenderer& m) { m.size = glm::vec3(StaticBatcher::kPatchSize * 2.0f, 0.1f, 1.0f); }},
        LeftOutCase{"OnAnotherLayer", [](MeshRenderer& m) { m.layer = 3; }},
        LeftOutCase{"Textured", [](MeshRenderer& m) { m.material.texture = "checker"; }}),
    [](const ::testing::TestParamInfo<LeftOutCase>& info) { return std::string(info.param.name); });
