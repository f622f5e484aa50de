// The recording renderer: it refuses what a GPU renderer would refuse, so
// tests built on it catch stale handles and draws outside their pass.
#include <gtest/gtest.h>

#include "engine/render/Font.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/Primitives.h"

using namespace furrow;

// Drives a renderer directly, with no engine around it, and checks both the draws it refuses and
// the record it keeps of those it accepts. Each test opens a frame, enters a camera or UI pass,
// draws, and reads lastFrame() once endFrame() has closed the frame.
TEST(NullRenderer, StaleHandlesAndDrawsOutsideTheirPassAreRefused) {
  NullRenderer r({800, 600});
  const MeshId box = r.createMesh(primitives::box(glm::vec3(1)));
  const TextureId tex = r.createTexture(Image(4, 4, colours::white), {});
  r.destroyMesh(box);
  const MeshId reused = r.createMesh(primitives::box(glm::vec3(1)));
  EXPECT_EQ(reused.index, box.index) << "the slot is reused";
  EXPECT_FALSE(r.meshExists(box)) << "but the old handle stays dead";
  EXPECT_TRUE(r.meshExists(reused));

  r.beginFrame(colours::black);
  r.drawMesh(reused, glm::mat4(1.0f), Material{});  // no camera yet
  r.fillRect(Rect{0, 0, 10, 10}, colours::white);    // no UI pass yet
  EXPECT_EQ(r.rejectedDraws(), 2);
  r.setCamera(CameraView{});
  r.drawMesh(box, glm::mat4(1.0f), Material{});
  r.drawMesh(reused, glm::mat4(1.0f), Material{});
  r.destroyTexture(tex);
  Material textured;
  textured.texture = tex;
  r.drawMesh(reused, glm::mat4(1.0f), textured);
  // The dead box handle and the material whose texture was destroyed add two refusals to the
  // earlier two. The draw of reused between them is accepted, so the finished frame holds one
  // mesh.
  EXPECT_EQ(r.rejectedDraws(), 4);
  r.endFrame();
  EXPECT_EQ(r.lastFrame().meshes.size(), 1u);
  EXPECT_EQ(r.lastFrameStats().meshes, 1);
}

TEST(NullRenderer, RecordsClipsNestedInsideEachOther) {
  NullRenderer r;
  r.beginFrame(colours::black);
  r.beginUi(std::nullopt);
  r.pushClip(Rect{0, 0, 100, 100});
  // A nested clip is cut down to the one around it: 50 to 150 on each axis meets 0 to 100, which
  // leaves 50 to 100, recorded as Rect{50, 50, 50, 50}.
  r.pushClip(Rect{50, 50, 100, 100});
  r.drawText("Level 3", Rect{60, 60, 10, 10}, TextStyle{});
  r.popClip();
  r.fillRect(Rect{1, 1, 5, 5}, colours::white);
  r.popClip();
  r.fillRect(Rect{2, 2, 5, 5}, colours::white);
  r.endFrame();
  const FrameRecord& f = r.lastFrame();
  ASSERT_NE(f.findText("Level 3"), nullptr);
  EXPECT_EQ(f.findText("Level 3")->clip, std::optional<Rect>(Rect{50, 50, 50, 50}));
  ASSERT_EQ(f.quads.size(), 2u);
  EXPECT_EQ(f.quads[0].clip, std::optional<Rect>(Rect{0, 0, 100, 100}));
  EXPECT_FALSE(f.quads[1].clip.has_value());
  EXPECT_TRUE(r.captureFrame().empty()) << "keeps no pixels";
  EXPECT_GT(r.font().lineHeight(20), 0.0f);
}
