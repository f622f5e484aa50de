// What RenderSystem hands the renderer for a scene: cameras in order, which
// meshes are drawn and how they are painted, light, sky and fog, overlays.
// Recorded by a NullRenderer, so no GL is needed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Engine.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/ModelLibrary.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTypes.h"
#include "engine/scene/SceneLoader.h"

using namespace furrow;

namespace {

// Builds small scenes in a real Engine and checks what RenderSystem submits for them. SetUp puts a
// NullRenderer behind the system, so submitted work ends up in a FrameRecord instead of on a
// screen. A test adds cameras and meshes, calls frame() to step the engine once, and compares the
// returned record with numbers worked out from the scene. Changes made between two calls to
// frame() show how the system reacts. The record belongs to the renderer, so each test reads what
// it needs, or copies ids out, before stepping again.
class RenderSystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    registerRenderTypes();
    // The viewport and screen point numbers in the tests below are worked out from this 1280 by
    // 720 size.
    null = std::make_shared<NullRenderer>(glm::ivec2(1280, 720));
    system = std::make_shared<RenderSystem>(engine, null);
    engine.addSystem(system);
  }

  Camera& addCamera(const char* name, glm::vec3 position, int depth = 0) {
    Object& o = engine.createObject(name);
    o.transform().setPosition(position);
    Camera* c = o.addComponent<Camera>();
    c->depth = depth;
    return *c;
  }
  MeshRenderer& addMesh(const char* name, glm::vec3 position, Object* parent = nullptr) {
    Object& o = engine.createObject(name, parent);
    o.transform().setPosition(position);
    return *o.addComponent<MeshRenderer>();
  }
  // Steps 1/60 s and returns a reference to the renderer's own record, not a copy.
  const FrameRecord& frame() {
    engine.frame(1.0 / 60.0);
    return null->lastFrame();
  }
  // Draws of `m`'s object in the last frame.
  int drawsAt(const FrameRecord& f, glm::vec3 position) {
    // Matches on the translation column of the world matrix, since a draw carries no object name.
    // Objects that a test wants to tell apart therefore need different positions.
    int n = 0;
    for (const auto& d : f.meshes)
      if (glm::length(glm::vec3(d.world[3]) - position) < 1e-4f) ++n;
    return n;
  }

  // Declared first so that it is destroyed last, after the fixture has let go of its renderer and
  // system.
  Engine engine;
  std::shared_ptr<NullRenderer> null;
  std::shared_ptr<RenderSystem> system;
};

}  // namespace

TEST_F(RenderSystemTest, RendererBecomesTheEngineService) {
  EXPECT_EQ(engine.service<Renderer>(), null.get());
  EXPECT_EQ(&system->renderer(), null.get());
}

TEST_F(RenderSystemTest, CamerasRenderInDepthOrderIntoTheirViewports) {
  // Created in the order 5, -1, 2, so drawing in creation order would fail the checks.
  Camera& late = addCamera("Late", {0, 0, 0}, 5);
  Camera& first = addCamera("First", {0, 0, 0}, -1);
  Camera& middle = addCamera("Middle", {0, 0, 0}, 2);
  first.viewport = {0.0f, 0.0f, 0.5f, 1.0f};
  middle.viewport = {0.5f, 0.0f, 0.5f, 1.0f};
  late.viewport = {0.25f, 0.5f, 0.5f, 0.5f};
  late.clear = CameraClear::Depth;
  addMesh("Box", {0, 0, 5});
  const FrameRecord& f = frame();
  ASSERT_EQ(f.cameras.size(), 3u);
  EXPECT_EQ(f.cameras[0].viewport, (Rect{0, 0, 640, 720}));
  EXPECT_EQ(f.cameras[1].viewport, (Rect{640, 0, 640, 720}));
  // The viewport is in fractions of the frame: 0.25 * 1280 = 320, 0.5 * 720 = 360, and the size is
  // 640 by 360.
  EXPECT_EQ(f.cameras[2].viewport, (Rect{320, 360, 640, 360}));
  EXPECT_TRUE(f.cameras[0].clearColour.has_value());
  EXPECT_FALSE(f.cameras[2].clearColour.has_value()) << "a depth-only camera keeps the picture below";
  ASSERT_EQ(f.meshes.size(), 3u) << "each camera draws the box";
  // The camera field is the position in drawing order, not the depth: 0 is the camera with depth
  // -1 and 2 is the one with depth 5.
  EXPECT_EQ(f.meshes[0].camera, 0);
  EXPECT_EQ(f.meshes[2].camera, 2);
  EXPECT_EQ(null->rejectedDraws(), 0);

  // With the middle camera out, the late one moves up from index 2 to index 1.
  middle.setEnabled(false);
  EXPECT_EQ(frame().cameras.size(), 2u);
  EXPECT_EQ(system->cameraFrames().size(), 2u);
  EXPECT_EQ(system->cameraFrames()[1].camera.get(), &late);
}

TEST_F(RenderSystemTest, OnlyEnabledRenderersOnActiveObjectsAreDrawn) {
  addCamera("Cam", {0, 0, 0});
  addMesh("Shown", {0, 0, 5});
  // Every mesh gets its own x, so drawsAt can tell which of them was drawn.
  MeshRenderer& disabled = addMesh("Disabled", {1, 0, 5});
  disabled.setEnabled(false);
  MeshRenderer& hidden = addMesh("Hidden", {2, 0, 5});
  hidden.object().setActive(false);
  Object& parent = engine.createObject("Shed");
  parent.setActive(false);
  addMesh("InsideShed", {3, 0, 5}, &parent);
  MeshRenderer& doomed = addMesh("Doomed", {-1, 0, 5});

  const FrameRecord& f = frame();
  EXPECT_EQ(drawsAt(f, {0, 0, 5}), 1);
  EXPECT_EQ(drawsAt(f, {1, 0, 5}), 0) << "disabled renderer";
  EXPECT_EQ(drawsAt(f, {2, 0, 5}), 0) << "inactive object";
  EXPECT_EQ(drawsAt(f, {3, 0, 5}), 0) << "inactive parent";
  // Seen once before it is destroyed, so its absence later is due to the destruction and not to
  // its place in the view.
  EXPECT_EQ(drawsAt(f, {-1, 0, 5}), 1);

  engine.destroy(doomed.object());
  disabled.setEnabled(true);
  parent.setActive(true);
  const FrameRecord& g = frame();  // destroyed at the end of this frame
  EXPECT_EQ(drawsAt(g, {1, 0, 5}), 1);
  EXPECT_EQ(drawsAt(g, {3, 0, 5}), 1);
  const FrameRecord& h = frame();
  EXPECT_EQ(drawsAt(h, {-1, 0, 5}), 0) << "destroyed object";
  // Shown, Disabled and InsideShed. Hidden is still inactive and Doomed is gone.
  EXPECT_EQ(h.meshes.size(), 3u);
}

TEST_F(RenderSystemTest, MaterialReachesTheRendererWithItsTextureOffset) {
  addCamera("Cam", {0, 0, 0});
  MeshRenderer& belt = addMesh("Belt", {0, 0, 5});
  belt.material.colour = Colour(0.2f, 0.4f, 0.6f, 1.0f);
  belt.material.texture = "stripes";
  belt.material.uvScale = {2, 1};
  EXPECT_TRUE(belt.setTextureOffset("_MainTex", {0.25f, 0.5f}));
  // An unknown property name is refused, and the offset already set under the known name stays as
  // it was.
  EXPECT_FALSE(belt.setTextureOffset("_BumpMap", {9, 9})) << "no such property";
  EXPECT_EQ(belt.textureOffset("_MainTex"), glm::vec2(0.25f, 0.5f));
  MeshRenderer& glass = addMesh("Glass", {1, 0, 5});
  glass.material.transparent = true;
  glass.material.colour.a = 0.5f;

  const FrameRecord& f = frame();
  ASSERT_EQ(f.meshes.size(), 2u);
  const Material& m = f.meshes[0].material;
  EXPECT_EQ(m.colour, Colour(0.2f, 0.4f, 0.6f, 1.0f));
  EXPECT_EQ(m.uvOffset, glm::vec2(0.25f, 0.5f));
  EXPECT_EQ(m.uvScale, glm::vec2(2, 1));
  // The material names its texture by string, while the draw carries an id that the renderer must
  // already know.
  ASSERT_TRUE(m.texture.has_value());
  EXPECT_TRUE(null->textureExists(*m.texture));
  EXPECT_FALSE(m.alphaBlend);
  EXPECT_TRUE(f.meshes[1].material.alphaBlend);

  // Scrolling the texture each frame shows in the next frame's draw.
  belt.setTextureOffset("_MainTex", {0.3f, 0.5f});
  // The offset is taken from the component again for each frame, so a change needs no further
  // call.
  EXPECT_EQ(frame().meshes[0].material.uvOffset, glm::vec2(0.3f, 0.5f));
}

TEST_F(RenderSystemTest, SameShapesShareOneMeshAndChangedFieldsRebuild) {
  addCamera("Cam", {0, 0, 0});
  MeshRenderer& a = addMesh("A", {0, 0, 5});
  MeshRenderer& b = addMesh("B", {1, 0, 5});
  MeshRenderer& c = addMesh("C", {2, 0, 5});
  c.shape = "sphere";
  const FrameRecord& f = frame();
  ASSERT_EQ(f.meshes.size(), 3u);
  // A and B have equal shape fields and so share one mesh id, while the sphere needs its own.
  EXPECT_EQ(f.meshes[0].mesh, f.meshes[1].mesh);
  EXPECT_NE(f.meshes[0].mesh, f.meshes[2].mesh);
  // Only B changes. Its next draw must use a different mesh without altering the one A still uses.
  b.size = {2, 1, 1};
  const FrameRecord& g = frame();
  EXPECT_NE(g.meshes[0].mesh, g.meshes[1].mesh);
  a.shape = "teapot";  // unknown: not drawn, not fatal
  EXPECT_EQ(frame().meshes.size(), 2u);
}

TEST_F(RenderSystemTest, LayersAndTheViewDecideWhatACameraSees) {
  Camera& cam = addCamera("Cam", {0, 0, 0});
  // Bit n of the mask stands for layer n, so this camera sees layer 0 only, and layer 3 below
  // falls outside it.
  cam.cullingMask = 1 << 0;
  addMesh("Ahead", {0, 0, 10});
  addMesh("Behind", {0, 0, -10});
  addMesh("FarAway", {0, 0, 5000});
  // Half a metre to the side of Ahead: still in view, so only the layer can keep it out, and far
  // enough for drawsAt to tell the two apart.
  MeshRenderer& ui = addMesh("OtherLayer", {0.5f, 0, 10});
  ui.layer = 3;
  const FrameRecord& f = frame();
  EXPECT_EQ(drawsAt(f, {0, 0, 10}), 1);
  EXPECT_EQ(drawsAt(f, {0, 0, -10}), 0) << "behind the camera";
  EXPECT_EQ(drawsAt(f, {0, 0, 5000}), 0) << "past the far clip";
  EXPECT_EQ(drawsAt(f, {0.5f, 0, 10}), 0) << "layer not in the mask";
  EXPECT_EQ(system->drawnMeshes(), 1);
  // Behind, FarAway and OtherLayer: a mesh rejected by its layer counts as culled too.
  EXPECT_EQ(system->culledMeshes(), 3);
}

TEST_F(RenderSystemTest, WhatCoversFewPixelsDrawsItsLowDetailMesh) {
  Camera& cam = addCamera("Cam", {0, 0, 0});
  for (float z : {5.0f, 400.0f}) {
    addMesh("Ball", {0, 0, z}).shape = "sphere";
    addMesh("Crate", {1, 0, z}).shape = "box";
  }
  // Finds the mesh id drawn at a position, or a default id if nothing was drawn there.
  const auto meshAt = [&](const FrameRecord& f, glm::vec3 p) {
    for (const auto& d : f.meshes)
      if (glm::length(glm::vec3(d.world[3]) - p) < 1e-4f) return d.mesh;
    return MeshId{};
  };
  const FrameRecord& f = frame();
  const MeshId nearBall = meshAt(f, {0, 0, 5}), farBall = meshAt(f, {0, 0, 400});
  EXPECT_NE(nearBall, farBall) << "a metre-wide ball 400 m away is a pixel or two across";
  EXPECT_EQ(meshAt(f, {1, 0, 5}), meshAt(f, {1, 0, 400})) << "a box has only the one mesh";

  // An orthographic view of a whole farm shrinks the near ball too.
  cam.orthographic = true;
  // Without perspective, distance no longer shrinks the ball and the height of the view decides.
  // At this size a metre covers only a few of the 720 rows, so even the ball 5 m away gets the
  // mesh of the far one.
  cam.orthographicSize = 200.0f;
  EXPECT_EQ(meshAt(frame(), {0, 0, 5}), farBall);
  // Zooming in again must bring the detailed mesh back, so the choice is not fixed once made.
  cam.orthographicSize = 2.0f;
  EXPECT_EQ(meshAt(frame(), {0, 0, 5}), nearBall);
}

TEST_F(RenderSystemTest, CameraLooksAlongForwardWithRightOnTheRight) {
  Camera& cam = addCamera("Cam", {0, 2, -10});
  const glm::ivec2 frameSize(1280, 720);
  // The point lies straight ahead of the camera, so it lands in the middle of the frame. The z
  // result is the distance along the view: from -10 to 0 is 10, and a point behind gives a
  // negative value.
  const glm::vec3 ahead = cam.worldToScreenPoint({0, 2, 0}, frameSize);
  EXPECT_NEAR(ahead.x, 640, 0.01);
  EXPECT_NEAR(ahead.y, 360, 0.01);
  EXPECT_NEAR(ahead.z, 10, 1e-4);
  EXPECT_GT(cam.worldToScreenPoint({3, 2, 0}, frameSize).x, 640) << "+X is on the right";
  EXPECT_GT(cam.worldToScreenPoint({0, 4, 0}, frameSize).y, 360) << "+Y is up";
  EXPECT_LT(cam.worldToScreenPoint({0, 2, -20}, frameSize).z, 0) << "behind";

  cam.transform().setEulerAngles({0, 90, 0});  // now looking along +X
  // The middle of the screen must map back to the forward direction, the reverse of the projection
  // checked above.
  const Ray centre = cam.screenPointToRay({640, 360}, frameSize);
  EXPECT_NEAR(centre.direction.x, 1.0f, 1e-4);
  const Ray left = cam.screenPointToRay({0, 360}, frameSize);
  EXPECT_GT(left.direction.z, 0.1f) << "turned right from +Z, the left of the screen looks towards +Z";
  EXPECT_NEAR(glm::length(left.direction), 1.0f, 1e-5);
}

TEST_F(RenderSystemTest, FirstLightAndEnvironmentDressTheScene) {
  addCamera("Cam", {0, 0, 0});
  Object& sun = engine.createObject("Sun");
  sun.transform().setEulerAngles({90, 0, 0});  // pointing straight down
  Light* light = sun.addComponent<Light>();
  light->intensity = 0.7f;
  Environment* env = engine.createObject("Env").addComponent<Environment>();
  env->fog = true;
  env->fogStart = 12.0f;
  env->skyHorizon = Colour(0.9f, 0.8f, 0.7f, 1.0f);
  const FrameRecord& f = frame();
  // A pitch of 90 degrees turns the forward axis to -Y, and the light shines along forward.
  EXPECT_NEAR(f.light.direction.y, -1.0f, 1e-5);
  EXPECT_FLOAT_EQ(f.light.intensity, 0.7f);
  ASSERT_TRUE(f.fog.has_value());
  EXPECT_FLOAT_EQ(f.fog->start, 12.0f);
  ASSERT_TRUE(f.sky.has_value());
  // With the sky on, the camera clears to the horizon colour of the environment.
  EXPECT_EQ(f.cameras[0].clearColour, std::optional<Colour>(env->skyHorizon));

  // Both are switched off on the live component, and the next frame must carry neither.
  env->fog = false;
  env->sky = false;
  const FrameRecord& g = frame();
  EXPECT_FALSE(g.fog.has_value());
  EXPECT_FALSE(g.sky.has_value());
}

TEST_F(RenderSystemTest, OverlaysDrawAfterTheCamerasInTheirOrder) {
  addCamera("Cam", {0, 0, 0});
  addMesh("Box", {0, 0, 5});
  // The overlays capture this vector and the counter below by reference, so frames may run only
  // while this test body is active.
  std::vector<int> calls;
  int camerasSeenByUi = -1;
  system->addOverlay(
      [&](Renderer& r) {
        calls.push_back(2);
        r.beginUi(std::nullopt);
        r.drawText("top", Rect{0, 0, 100, 30}, TextStyle{});
      },
      10);
  // The returned handle is kept because removeOverlay needs it later.
  const auto debug = system->addOverlay([&](Renderer&) { calls.push_back(3); }, 50);
  system->addOverlay(
      [&](Renderer& r) {
        calls.push_back(1);
        // The list of cameras is already filled when overlays run, so an overlay can line itself
        // up with a camera's viewport.
        camerasSeenByUi = int(system->cameraFrames().size());
        r.beginUi(system->cameraFrames()[0].view.viewport);
        r.fillRect(Rect{10, 10, 50, 50}, colours::white);
      },
      -5);
  const FrameRecord& f = frame();
  // Added with orders 10, 50 and -5, they run from the lowest number to the highest.
  EXPECT_EQ(calls, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(camerasSeenByUi, 1);
  // Only two overlays call beginUi; the debug one merely notes that it ran.
  ASSERT_EQ(f.uiPasses.size(), 2u);
  EXPECT_EQ(f.quads.size(), 1u);
  ASSERT_NE(f.findText("top"), nullptr);
  // The overlay with order -5 opened pass 0, so the text drawn by the one with order 10 belongs to
  // pass 1.
  EXPECT_EQ(f.findText("top")->uiPass, 1);
  EXPECT_EQ(f.meshes.size(), 1u) << "the 3D pass is untouched by the overlays";
  EXPECT_EQ(null->rejectedDraws(), 0);

  system->removeOverlay(debug);
  // Emptied first, or the next frame's calls would be added to those already recorded.
  calls.clear();
  frame();
  EXPECT_EQ(calls, (std::vector<int>{1, 2}));
}

TEST_F(RenderSystemTest, MergedModelDrawsAsOneMeshWithPartColours) {
  // The library is global to the process, so this entry outlives the test and its name should not
  // be reused for another model.
  ModelLibrary::global().add("test-cart", [] {
    ModelBuilder b;
    b.add(primitives::box({2, 0.5f, 1}), {0, 0.5f, 0}, colourFromHex(0xcc3322));
    for (float x : {-0.8f, 0.8f})
      b.add(primitives::cylinder(0.3f, 0.1f, 12), {x, 0.3f, 0.55f}, colourFromHex(0x222222), {90, 0, 0});
    return b.take();
  });
  addCamera("Cam", {0, 0, 0});
  MeshRenderer& cart = addMesh("Cart", {0, 0, 6});
  cart.model = "test-cart";
  const FrameRecord& f = frame();
  ASSERT_EQ(f.meshes.size(), 1u) << "three parts, one draw";
  const std::shared_ptr<const MeshData> mesh = ModelLibrary::global().get("test-cart");
  ASSERT_TRUE(mesh);
  // Parts are appended in the order they were added: the first vertex comes from the body and the
  // last from the second wheel. The hex colour splits into bytes, 0xcc3322 giving cc, 33 and 22
  // with full alpha.
  EXPECT_EQ(mesh->vertices.front().colour, glm::u8vec4(0xcc, 0x33, 0x22, 255));
  EXPECT_EQ(mesh->vertices.back().colour, glm::u8vec4(0x22, 0x22, 0x22, 255));

  // An unknown model name draws nothing at all, rather than falling back to the previous model or
  // a basic shape.
  cart.model = "no-such-model";
  EXPECT_TRUE(frame().meshes.empty());
}

TEST_F(RenderSystemTest, CustomMeshIsUploadedOnceAndFreedWhenDropped) {
  addCamera("Cam", {0, 5, -20});
  auto ground = std::make_shared<MeshData>(primitives::terrain(
      primitives::TerrainDesc{{20, 20}, {8, 8}}, [](float x, float z) { return 0.1f * x + 0.05f * z; }));
  MeshRenderer& m = addMesh("Ground", {0, 0, 0});
  m.setMesh(ground);
  const MeshId first = frame().meshes.at(0).mesh;
  // The same id on a second frame shows that the mesh was not uploaded again.
  EXPECT_EQ(frame().meshes.at(0).mesh, first);
  EXPECT_TRUE(null->meshExists(first));
  m.setMesh(nullptr);
  // The component and this test each hold a reference, and both must be dropped before the mesh
  // data can go.
  ground.reset();
  // The copy is not freed at once, so enough frames must pass for the delay to run out.
  for (int i = 0; i < 121; ++i) frame();
  EXPECT_FALSE(null->meshExists(first)) << "the GPU copy goes some frames after the last user lets go";
}

TEST_F(RenderSystemTest, ParticlesAndBlobShadowsAreSubmittedPerCamera) {
  addCamera("Cam", {0, 2, -8});
  Object& fx = engine.createObject("Fx");
  auto* emitter = fx.addComponent<ParticleEmitter>();
  emitter->applyPreset(ParticlePreset::Coins);
  emitter->play();
  Object& cart = engine.createObject("Cart");
  cart.addComponent<BlobShadowCaster>();
  const FrameRecord& f = frame();
  // All 14 coins from the burst go out in a single draw, in the first frame after play().
  EXPECT_EQ(f.particleDraws, 1u);
  EXPECT_EQ(f.particles, 14u);
  EXPECT_EQ(f.blobShadows, 1u);
}

// ---- scene data ----

TEST_F(RenderSystemTest, SceneDataBuildsRenderComponents) {
  namespace fs = std::filesystem;
  // The process id keeps test processes that run at the same time out of each other's directory.
  const fs::path dir = fs::temp_directory_path() / ("furrow-render-scene-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  // The stream is a temporary, closed at the end of this statement, so the whole file is on disk
  // before the loader opens it.
  std::ofstream(dir / "farm.json") << R"({ "objects": [
    { "name": "Main Camera", "tag": "MainCamera", "position": [0, 3, -10],
      "components": [ { "type": "Camera", "fieldOfView": 45, "clear": "Colour", "clearColour": "#336699",
                        "depth": 1, "viewport": [0, 0, 1, 1] } ] },
    { "name": "Sun", "rotation": [50, -30, 0], "components": [ { "type": "Light", "intensity": 0.9 } ] },
    { "name": "World", "components": [ { "type": "Environment", "fog": true, "fogMode": "Exponential" } ] },
    { "name": "Barn", "position": [0, 1, 0], "components": [
        { "type": "MeshRenderer", "shape": "cylinder", "size": [2, 3, 2], "segments": 16,
          "material": { "colour": "#b03a2e", "texture": "checker", "uvOffset": [0.5, 0], "transparent": false } },
        { "type": "BlobShadowCaster", "size": [2.5, 2.5] } ] },
    { "name": "Party", "components": [ { "type": "ParticleEmitter", "preset": "Confetti", "playOnStart": true } ] },
    { "name": "Hidden", "active": false, "components": [ { "type": "MeshRenderer" } ] }
  ] })";
  SceneLoader loader(engine, dir.string());
  auto scene = engine.makeScene("Farm", 0);
  const auto error = loader.loadScene("farm.json", *scene);
  // Removed before the assertion, which returns on failure and would otherwise leave the directory
  // behind.
  fs::remove_all(dir);
  ASSERT_FALSE(error) << *error;
  engine.switchScene(std::move(scene));

  Camera* cam = Camera::main(engine);
  ASSERT_NE(cam, nullptr);
  EXPECT_FLOAT_EQ(cam->fieldOfView, 45.0f);
  EXPECT_EQ(cam->clear, CameraClear::Colour);
  auto* barn = engine.find("/Barn")->getComponent<MeshRenderer>();
  EXPECT_EQ(barn->material.texture, "checker");
  EXPECT_EQ(barn->material.uvOffset, glm::vec2(0.5f, 0.0f));
  auto* party = engine.find("/Party")->getComponent<ParticleEmitter>();
  // The scene data names only the preset and gives no burst, so 90 can come only from Confetti.
  EXPECT_EQ(party->burst, 90) << "the preset filled in the tuning";

  const FrameRecord& f = frame();
  ASSERT_EQ(f.cameras.size(), 1u);
  // The last two digits of #336699 are blue: 0x99 / 255 = 0.6.
  EXPECT_NEAR(f.cameras[0].clearColour->b, 0x99 / 255.0f, 1e-5);
  // Only the barn: the Hidden object has a MeshRenderer too, but it is inactive.
  ASSERT_EQ(f.meshes.size(), 1u);
  EXPECT_EQ(f.meshes[0].material.uvOffset, glm::vec2(0.5f, 0.0f));
  EXPECT_NEAR(f.meshes[0].material.colour.r, 0xb0 / 255.0f, 1e-5);
  EXPECT_EQ(f.blobShadows, 1u);
  // The emitter started by itself through playOnStart and its whole burst is there in the first
  // frame.
  EXPECT_EQ(f.particles, 90u);
  ASSERT_TRUE(f.fog.has_value());
  EXPECT_EQ(f.fog->mode, FogMode::Exponential);
  EXPECT_FLOAT_EQ(f.light.intensity, 0.9f);
}

// A level played after another (the attract mode's run of levels) keeps only
// what it draws: once the new scene has settled, the meshes only the old one
// drew are let go, and a renderer shown later makes its mesh again.
TEST_F(RenderSystemTest, AFinishedScenesMeshesGoOnceTheNextHasSettled) {
  engine.scenes().setBuildList({{0, "Barn", ""}, {1, "Field", ""}});
  // Runs once for each scene loaded and picks its content by index. Returning nullopt reports
  // success; a string would be the error.
  engine.scenes().setBuilder([this](const SceneEntry& e, Scene& scene) -> std::optional<std::string> {
    engine.createObjectIn(scene, "Cam").addComponent<Camera>();
    const auto mesh = [&](const char* name, const char* shape, float x) -> Object& {
      Object& o = engine.createObjectIn(scene, name);
      o.transform().setPosition({x, 0, 5});
      o.addComponent<MeshRenderer>()->shape = shape;
      return o;
    };
    mesh("Thing", e.index == 0 ? "sphere" : "box", 0.0f);
    // Inactive from the start, so its cylinder is not drawn before the test switches it on, after
    // the old meshes have been let go.
    if (e.index == 1) mesh("Later", "cylinder", 1.0f).setActive(false);
    return std::nullopt;
  });
  ASSERT_TRUE(engine.scenes().load(0));
  frame();  // switches at its end
  // The frame before this one only made the switch, so this is the first to draw the sphere.
  const MeshId sphere = frame().meshes.at(0).mesh;
  ASSERT_TRUE(engine.scenes().load(1));
  frame();
  // Loading follows the same pattern: one frame to switch, then one that draws the new scene.
  const MeshId box = frame().meshes.at(0).mesh;
  EXPECT_TRUE(null->meshExists(sphere)) << "kept while the new scene settles";
  // Counts off the settling time using the system's own constant, so the test follows if that is
  // changed.
  for (int i = 0; i < RenderSystem::kPurgeSettleFrames; ++i) frame();
  EXPECT_FALSE(null->meshExists(sphere)) << "nothing in the field draws the barn's sphere";
  EXPECT_TRUE(null->meshExists(box));
  EXPECT_EQ(frame().meshes.at(0).mesh, box) << "what is drawn keeps its mesh";
  engine.find("/Later")->setActive(true);
  const FrameRecord& f = frame();
  ASSERT_EQ(f.meshes.size(), 2u);
  // A draw that used a mesh already let go would be rejected, so zero here means the cylinder was
  // made in time for its first draw.
  EXPECT_EQ(null->rejectedDraws(), 0);
  for (const auto& d : f.meshes) EXPECT_TRUE(null->meshExists(d.mesh));
}
