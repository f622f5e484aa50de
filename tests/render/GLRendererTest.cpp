// The GL renderer drawing into a hidden window and read back: what lands on
// screen, on the desktop GL 3.3 path and the phone's GLES 3.0 path.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/Font.h"
#include "engine/render/Primitives.h"
#include "engine/render/ProceduralTextures.h"
#include "tests/render/GLTestWindow.h"

using namespace furrow;

namespace {

// The eye stands at z = 5 and the vertical angle is 60 degrees, so at distance d the view reaches
// 0.577 * d above and below the centre. Pixel positions in the tests follow from that. `frame`
// sets only the aspect ratio and the viewport, so pass the size of the area drawn into, not always
// the whole window.
CameraView lookingDownMinusZ(glm::ivec2 frame) {
  CameraView c;
  c.view = glm::lookAt(glm::vec3(0, 0, 5), glm::vec3(0), glm::vec3(0, 1, 0));
  c.projection = glm::perspective(glm::radians(60.0f), float(frame.x) / float(frame.y), 0.1f, 100.0f);
  c.viewport = Rect{0, 0, float(frame.x), float(frame.y)};
  c.clearColour = Colour(0, 0, 0, 1);
  return c;
}

// Set FURROW_SHOT_DIR to keep the frames these tests draw, to look at them.
void keepShot(const Image& shot, const char* name) {
  // With the variable unset nothing is written, and the result of writePng is not checked, so a
  // failed save cannot fail a test.
  if (const char* dir = std::getenv("FURROW_SHOT_DIR")) shot.writePng(std::string(dir) + "/" + name + ".png");
}

// Pixel at (x, y) counted from the bottom-left, as the UI places things.
glm::u8vec4 pixelUp(const Image& img, int x, int y) { return img.at(x, img.height() - 1 - y); }

}  // namespace

TEST(GLRenderer, RedBoxInFrontOfTheCameraFillsTheCentre) {
  // The macro makes `gl` a reference into a local optional, so the window and renderer live until
  // the test body ends. Its skip returns from the enclosing function, so it belongs directly in a
  // TEST body, not in a helper that returns a value.
  FURROW_GL_CONTEXT_OR_SKIP(gl);
  Renderer& r = *gl.renderer;
  const MeshId box = r.createMesh(primitives::box(glm::vec3(2.0f)));
  Material red;
  red.colour = Colour(1, 0, 0, 1);
  // Blue here and black in the camera are deliberately different: the corner check can then tell
  // the camera's own clear from the frame's.
  r.beginFrame(Colour(0, 0, 1, 1));
  r.setCamera(lookingDownMinusZ(r.frameSize()));
  r.drawMesh(box, glm::mat4(1.0f), red);
  r.endFrame();
  const Image shot = r.captureFrame();
  ASSERT_EQ(shot.width(), 320);
  ASSERT_EQ(shot.height(), 180);
  const glm::u8vec4 centre = shot.at(160, 90);
  // Lighting scales the red, so the check asks for a floor rather than 255.
  EXPECT_GT(centre.r, 60) << "lit red";
  EXPECT_LT(centre.g, 20);
  EXPECT_LT(centre.b, 20);
  const glm::u8vec4 corner = shot.at(2, 2);
  EXPECT_EQ(corner, glm::u8vec4(0, 0, 0, 255)) << "the camera's clear colour outside the box";
  EXPECT_GE(r.lastFrameStats().drawCalls, 1);
}

TEST(GLRenderer, SkyFogParticlesShadowsAndSeeThroughDrawWithoutErrors) {
  FURROW_GL_CONTEXT_OR_SKIP(gl, glm::ivec2(640, 360));
  Renderer& r = *gl.renderer;
  const TextureId grass = r.createTexture(textures::grass(64), TextureOptions{});
  const MeshId ground = r.createMesh(primitives::plane({40, 40}));
  const MeshId box = r.createMesh(primitives::box(glm::vec3(1)));
  const MeshId ball = r.createMesh(primitives::sphere(0.6f, 24, 12));
  const glm::ivec2 f = r.frameSize();
  CameraView cam;
  cam.view = glm::lookAt(glm::vec3(0, 3, 8), glm::vec3(0, 0.5f, 0), glm::vec3(0, 1, 0));
  cam.projection = glm::perspective(glm::radians(55.0f), float(f.x) / float(f.y), 0.1f, 200.0f);
  cam.viewport = Rect{0, 0, float(f.x), float(f.y)};
  r.beginFrame(Colour(0, 0, 0, 1));
  r.setCamera(cam);
  r.setLight(DirectionalLight{});
  Fog fog;
  fog.start = 5.0f;
  fog.end = 30.0f;
  r.setFog(fog);
  r.setSky(Sky{});
  Material ground_m;
  ground_m.texture = grass;
  ground_m.uvScale = {8, 8};
  r.drawMesh(ground, glm::mat4(1.0f), ground_m);
  Material red;
  red.colour = colourFromHex(0xd03020);
  r.drawMesh(box, glm::translate(glm::mat4(1.0f), {-1.5f, 0.5f, 0}), red);
  r.drawBlobShadow(BlobShadow{{-1.5f, 0, 0}, {1.4f, 1.4f}, 0.0f, 0.5f});
  Material glass;
  glass.colour = Colour(0.3f, 0.6f, 1.0f, 0.4f);
  glass.alphaBlend = true;
  r.drawMesh(ball, glm::translate(glm::mat4(1.0f), {1.5f, 0.6f, 0}), glass);
  std::vector<Particle> confetti;
  // The particles form a grid of 8 columns and 5 rows: i = 39 gives column 7 and row 4, so x = 1.1
  // and y = 2.7. Colours cycle through three mixes, from green (i % 3 = 0) to red (i % 3 = 2).
  for (int i = 0; i < 40; ++i)
    confetti.push_back(Particle{{float(i % 8) * 0.3f - 1.0f, 1.5f + float(i / 8) * 0.3f, 1.0f}, 0.15f,
                                Colour(float(i % 3) / 2.0f, 1.0f - float(i % 3) / 2.0f, 0.4f, 1.0f), float(i)});
  // The same particles are drawn twice, once with the default style and once additively, so both
  // blend modes run within one frame.
  r.drawParticles(confetti, ParticleStyle{});
  r.drawParticles(confetti, ParticleStyle{std::nullopt, ParticleBlend::Additive});
  r.endFrame();
  const Image shot = r.captureFrame();
  const RenderStats stats = r.lastFrameStats();
  // This count is exact: ground, box and ball. The sky, the blob shadow and the particles must not
  // be counted as meshes, though they do add to the draw calls below.
  EXPECT_EQ(stats.meshes, 3);
  EXPECT_GE(stats.drawCalls, 7) << "3 meshes, sky, shadows, 2 particle draws";
  // Top rows show the sky: bluish, brighter than the ground.
  const glm::u8vec4 sky = pixelUp(shot, 320, 355);
  EXPECT_GT(sky.b, sky.r);
  EXPECT_GT(int(sky.b), 120);
  // The box's front face is red.
  const glm::u8vec4 boxPixel = pixelUp(shot, 256, 180);
  // The camera aims at height 0.5, the box's own centre, so the box straddles the middle row.
  // About 8.4 units away a unit covers some 41 pixels, which puts x = -1.5 near column 320 - 62 =
  // 258. Comparing red with green keeps the check independent of how bright the light is.
  EXPECT_GT(int(boxPixel.r), int(boxPixel.g) + 30);
  keepShot(shot, "gl-3d-frame");
}

namespace {

// All four channels are compared, alpha included, and the tolerance is inclusive: against 255 with
// the default of 12, 243 passes and 242 does not.
bool near(glm::u8vec4 a, glm::u8vec4 b, int tolerance = 12) {
  for (int i = 0; i < 4; ++i)
    if (std::abs(int(a[i]) - int(b[i])) > tolerance) return false;
  return true;
}

// Pixels inside `box` (UI coordinates) brighter than the black background.
int inkIn(const Image& shot, const Rect& box) {
  // Only the red channel is tested, so white or red marks count while pure green or blue ones do
  // not. The right and top edges are left out: Rect{20, 60, 280, 60} covers columns 20 to 299 and
  // rows 60 to 119. Nothing clamps the box to the image, so callers must keep it within the frame.
  int ink = 0;
  for (int y = int(box.bottom()); y < int(box.top()); ++y)
    for (int x = int(box.left()); x < int(box.right()); ++x)
      if (pixelUp(shot, x, y).r > 100) ++ink;
  return ink;
}

// Alpha is 255 because near() compares it too: an empty spot must be opaque black, not
// transparent.
const glm::u8vec4 kBlack{0, 0, 0, 255};

}  // namespace

TEST(GLRenderer, TextPutsInkInsideItsBoxOnly) {
  FURROW_GL_CONTEXT_OR_SKIP(gl);
  Renderer& r = *gl.renderer;
  const Rect box{20, 60, 280, 60};
  TextStyle style;
  style.size = 40;
  style.hAlign = HAlign::Centre;
  style.vAlign = VAlign::Middle;
  r.beginFrame(Colour(0, 0, 0, 1));
  r.beginUi(std::nullopt);
  r.drawText("Harvest 42", box, style);
  r.endFrame();
  const Image shot = r.captureFrame();
  keepShot(shot, "gl-text");
  const int inside = inkIn(shot, box);
  // The second box is the whole 320 x 180 frame. As it contains the first, equal counts mean that
  // no bright pixel lies outside the text box.
  const int everywhere = inkIn(shot, Rect{0, 0, 320, 180});
  EXPECT_GT(inside, 400) << "the letters are drawn";
  EXPECT_EQ(inside, everywhere) << "and nowhere else";
}

TEST(GLRenderer, PanelsFilledImagesAndClipsLandWhereAsked) {
  FURROW_GL_CONTEXT_OR_SKIP(gl);
  Renderer& r = *gl.renderer;
  r.beginFrame(Colour(0, 0, 0, 1));
  r.beginUi(std::nullopt);
  PanelStyle panel;
  panel.fill = Colour(0, 1, 0, 1);
  panel.cornerRadius = 20;
  panel.outlineWidth = 4;
  panel.outlineColour = Colour(1, 0, 0, 1);
  r.drawPanel(Rect{10, 10, 100, 80}, panel);
  // A progress bar half full, from the left.
  r.drawFilledImage(Rect{150, 10, 100, 20}, Colour(1, 1, 1, 1), std::nullopt,
                    ImageFill{FillMethod::Horizontal, FillOrigin::Left, 0.5f});
  // A countdown ring a quarter done, clockwise from the top.
  r.drawFilledImage(Rect{150, 60, 60, 60}, Colour(0, 0, 1, 1), std::nullopt,
                    ImageFill{FillMethod::Radial360, FillOrigin::Top, 0.25f, true});
  // The clip keeps columns 260 to 279 and rows 100 to 119 of an 80 x 80 square. The probes at
  // (250, 90) and (300, 140) lie inside the square but outside the clip, so they would turn yellow
  // if clipping failed.
  r.pushClip(Rect{260, 100, 20, 20});
  r.fillRect(Rect{240, 80, 80, 80}, Colour(1, 1, 0, 1));
  r.popClip();
  r.endFrame();
  const Image shot = r.captureFrame();
  keepShot(shot, "gl-ui-shapes");

  EXPECT_TRUE(near(pixelUp(shot, 60, 50), {0, 255, 0, 255})) << "panel inside";
  // The panel's left edge is x = 10 and its outline is 4 wide, so x = 12 falls within the outline.
  EXPECT_TRUE(near(pixelUp(shot, 12, 50), {255, 0, 0, 255})) << "panel outline";
  // The corner's arc is centred at (30, 30) with radius 20. Pixel (11, 11) is about 26 away from
  // that centre, so it is outside the shape although it is inside the panel's rectangle.
  EXPECT_TRUE(near(pixelUp(shot, 11, 11), kBlack)) << "outside the rounded corner";

  // Half of the 100 wide bar ends at x = 200, so the probes at 170 and 230 sit 30 pixels to either
  // side of the boundary.
  EXPECT_TRUE(near(pixelUp(shot, 170, 20), {255, 255, 255, 255})) << "bar filled half";
  EXPECT_TRUE(near(pixelUp(shot, 230, 20), kBlack)) << "bar empty half";

  // The ring's box is centred at (180, 90). Each probe is 15 pixels from that centre on both axes,
  // in the middle of its quarter and well away from the dividing lines.
  EXPECT_TRUE(near(pixelUp(shot, 195, 105), {0, 0, 255, 255})) << "ring: top-right quarter";
  EXPECT_TRUE(near(pixelUp(shot, 165, 105), kBlack)) << "ring: top-left not yet";
  EXPECT_TRUE(near(pixelUp(shot, 195, 75), kBlack)) << "ring: bottom-right not yet";

  EXPECT_TRUE(near(pixelUp(shot, 270, 110), {255, 255, 0, 255})) << "inside the clip";
  EXPECT_TRUE(near(pixelUp(shot, 250, 90), kBlack)) << "clipped away";
  EXPECT_TRUE(near(pixelUp(shot, 300, 140), kBlack)) << "clipped away";
}

// A turned bar, picture, ring and label land turned about their centres;
// the shadow under the bar still falls straight down the screen.
TEST(GLRenderer, TurnedUiDrawsLandTurnedAboutTheirCentres) {
  FURROW_GL_CONTEXT_OR_SKIP(gl);
  Renderer& r = *gl.renderer;
  r.beginFrame(Colour(0, 0, 0, 1));
  r.beginUi(std::nullopt);
  // A bar 100 x 16 about (80, 90), turned a quarter round: now 16 wide, 100 high.
  PanelStyle bar;
  bar.fill = Colour(0, 1, 0, 1);
  bar.cornerRadius = 4;
  bar.shadow = DropShadow{{0, -14}, 2, Colour(1, 0, 0, 1)};
  // The turn stays in force for the UI draws that follow until it is replaced or cleared, so each
  // shape below sets its own first.
  r.setUiTurn(UiTurn{{80, 90}, 90});
  r.drawPanel(Rect{30, 82, 100, 16}, bar);
  // A plain quad 60 x 10 about (200, 130) turned 45 degrees anticlockwise.
  r.setUiTurn(UiTurn{{200, 130}, 45});
  // The box is given as it lies before the turn; its middle, (200, 130), is also the turn's
  // centre, so the quad spins in place.
  r.fillRect(Rect{170, 125, 60, 10}, Colour(0, 0, 1, 1));
  // A label turned upside down stays inside its box's turned place.
  r.setUiTurn(UiTurn{{250, 40}, 180});
  TextStyle style;
  style.size = 28;
  style.hAlign = HAlign::Left;
  style.vAlign = VAlign::Middle;
  r.drawText("GO", Rect{200, 20, 100, 40}, style);
  // Without this the white square would turn half round about (250, 40) as well: its middle at
  // (305, 175) would go to (195, -95), off the screen.
  r.setUiTurn(std::nullopt);
  r.fillRect(Rect{300, 170, 10, 10}, Colour(1, 1, 1, 1));
  r.endFrame();
  const Image shot = r.captureFrame();
  keepShot(shot, "gl-ui-turned");

  EXPECT_TRUE(near(pixelUp(shot, 80, 130), {0, 255, 0, 255})) << "the bar stands up";
  EXPECT_TRUE(near(pixelUp(shot, 80, 50), {0, 255, 0, 255}));
  EXPECT_TRUE(near(pixelUp(shot, 40, 90), kBlack)) << "where it lay before the turn";
  // The standing bar covers y = 40 to 140, and the shadow's offset of -14 moves its copy to y = 26
  // to 126. Only the strip from 26 to 40 shows below the bar, and y = 34 is inside it.
  EXPECT_TRUE(near(pixelUp(shot, 80, 34), {255, 0, 0, 255})) << "its shadow falls below it on the screen";
  // If the offset turned with the bar, (0, -14) would become (14, 0) and the shadow would show at
  // x = 88 to 102. This probe sits in that strip.
  EXPECT_TRUE(near(pixelUp(shot, 94, 90), kBlack)) << "and not beside it";

  // (218, 148) is 18 right and 18 up from the centre, about 25.5 along the diagonal and so within
  // the half length of 30. A clockwise turn would leave this pixel black.
  EXPECT_TRUE(near(pixelUp(shot, 218, 148), {0, 0, 255, 255})) << "the quad runs up to the right";
  EXPECT_TRUE(near(pixelUp(shot, 182, 112), {0, 0, 255, 255}));
  // This point is 25 to the right of the centre, which the unturned quad would have covered.
  EXPECT_TRUE(near(pixelUp(shot, 225, 130), kBlack)) << "not along the x axis";

  // Left-aligned text turned half round ends up in the right half of its box.
  EXPECT_GT(inkIn(shot, Rect{250, 20, 50, 40}), 100) << "the turned label's ink";
  EXPECT_EQ(inkIn(shot, Rect{200, 20, 45, 40}), 0) << "nothing where the upright label began";
  EXPECT_TRUE(near(pixelUp(shot, 305, 175), {255, 255, 255, 255})) << "upright again after the turn is cleared";
}

TEST(GLRenderer, AnOpaquePanelsShadowLooksAsIfDrawnWholeUnderIt) {
  // Under an opaque panel the shadow is drawn only round it; the picture
  // must be the one a whole shadow gives under a panel that lets a trace of
  // it through (and so gets the whole shadow).
  FURROW_GL_CONTEXT_OR_SKIP(gl);
  Renderer& r = *gl.renderer;
  // Everything but the fill's alpha is the same in both frames, so a difference between the two
  // pictures can come only from how the panel and its shadow are drawn.
  const auto draw = [&](float fillAlpha) {
    r.beginFrame(Colour(0.2f, 0.4f, 0.9f, 1));
    r.beginUi(std::nullopt);
    PanelStyle panel;
    panel.fill = Colour(1, 0.9f, 0.6f, fillAlpha);
    panel.cornerRadius = 18;
    panel.outlineWidth = 3;
    panel.outlineColour = Colour(0.4f, 0.2f, 0.1f, 1);
    panel.shadow = DropShadow{{5, -7}, 16, Colour(0, 0, 0, 0.6f)};
    r.drawPanel(Rect{60, 40, 200, 100}, panel);
    r.endFrame();
    return r.captureFrame();
  };
  // At 254.6 / 255 the fill lets through 0.4 / 255 of what is beneath it. That changes a channel
  // by at most 0.4 of a step, well inside the tolerance of 2 used below.
  const Image framed = draw(1.0f), whole = draw(254.6f / 255.0f);
  int worst = 0;
  for (int y = 0; y < framed.height(); ++y)
    for (int x = 0; x < framed.width(); ++x)
      for (int c = 0; c < 3; ++c) worst = std::max(worst, std::abs(int(framed.at(x, y)[c]) - int(whole.at(x, y)[c])));
  EXPECT_LE(worst, 2) << "the same picture, give or take the trace";
  // The panel's bottom edge is y = 40, so y = 35 is just under it, in the shadow, while y = 5 is
  // near the foot of the frame where the blue background should be almost untouched.
  EXPECT_LT(int(pixelUp(framed, 150, 35).b) + 40, int(pixelUp(framed, 150, 5).b)) << "the shadow shows below the panel";
}

TEST(GLRenderer, FogFadesWhatIsFarIntoTheFogColour) {
  FURROW_GL_CONTEXT_OR_SKIP(gl);
  Renderer& r = *gl.renderer;
  const MeshId box = r.createMesh(primitives::box(glm::vec3(1)));
  const Colour fogColour = colourFromHex(0xdfeaf2);
  // Draws one frame with the given fog and returns its centre pixel as 0 to 1 values, ready to
  // compare with a Colour. The box is scaled to 4 units, so its near face is at z = 2, 18 units
  // from the eye at z = 20.
  const auto centreOf = [&](std::optional<Fog> fog, bool textured) {
    r.beginFrame(Colour(0, 0, 0, 1));
    CameraView cam = lookingDownMinusZ(r.frameSize());
    cam.view = glm::lookAt(glm::vec3(0, 0, 20), glm::vec3(0), glm::vec3(0, 1, 0));
    r.setCamera(cam);
    // The fog is set on each call, with nullopt meaning none, so one case does not depend on the
    // fog left by the case before.
    r.setFog(fog);
    Material red;
    red.colour = Colour(1, 0, 0, 1);
    // A white texture leaves the material's red unchanged, so the same expectations hold for the
    // textured and the plain case.
    if (textured) red.texture = r.createTexture(textures::solid(4, colours::white), TextureOptions{});
    r.drawMesh(box, glm::scale(glm::mat4(1.0f), glm::vec3(4.0f)), red);
    r.endFrame();
    return glm::vec3(pixelUp(r.captureFrame(), 160, 90)) / 255.0f;
  };
  Fog linear;
  linear.colour = fogColour;
  // At 18 units linear fog is (18 - 5) / (30 - 5) = 0.52 of the way in: the box should move
  // towards the fog colour without reaching it.
  linear.start = 5.0f;
  linear.end = 30.0f;
  Fog thick = linear;
  thick.mode = FogMode::Exponential;
  thick.start = 0.0f;
  // With the usual exponential falloff, density 0.2 over 18 units leaves e^-3.6, about 0.03, of
  // the box's own colour.
  thick.density = 0.2f;
  for (bool textured : {false, true}) {
    SCOPED_TRACE(textured ? "textured" : "plain");
    const glm::vec3 clear = centreOf(std::nullopt, textured), misty = centreOf(linear, textured),
                    soup = centreOf(thick, textured);
    const glm::vec3 target(fogColour);
    EXPECT_LT(clear.g, 0.05f) << "no fog: the box's own red";
    EXPECT_LT(glm::distance(misty, target), glm::distance(clear, target));
    EXPECT_LT(glm::distance(soup, target), 0.1f) << "18 m into thick fog is nearly all fog";
  }
}

// Fog is worked out at a mesh's corners: a big ground plane must still be
// clear where it is near the camera, though all its outer corners are deep in
// the fog (the menus stand on a 260 m field with fog from 60 to 200 m).
TEST(GLRenderer, ABigGroundPlaneIsClearNearTheCameraInFog) {
  FURROW_GL_CONTEXT_OR_SKIP(gl);
  Renderer& r = *gl.renderer;
  // The plane ends 130 units from its middle. Seen from z = -13.5 even its nearest corners are
  // about 175 units off, where the fog is (175 - 60) / 140 = 0.82. Corner values blended straight
  // across the plane would therefore fog the ground at the camera's feet too.
  const MeshId ground = r.createMesh(*primitives::shape("plane", {260, 0, 260}));
  r.beginFrame(Colour(0, 0, 0, 1));
  CameraView cam = lookingDownMinusZ(r.frameSize());
  cam.view = glm::lookAt(glm::vec3(0, 4, -13.5f), glm::vec3(0, 0, 10), glm::vec3(0, 1, 0));
  r.setCamera(cam);
  Fog fog;
  fog.start = 60.0f;
  fog.end = 200.0f;
  r.setFog(fog);
  Material green;
  green.colour = Colour(0, 1, 0, 1);
  r.drawMesh(ground, glm::mat4(1.0f), green);
  r.endFrame();
  // Row 4 is almost the bottom of the frame. With the eye 4 units up it looks at ground some 6
  // units away, far short of the fog's start at 60. The local name hides the near() helper for the
  // rest of this test.
  const glm::u8vec4 near = pixelUp(r.captureFrame(), 160, 4);
  EXPECT_GT(near.g, 3 * near.r) << "grass a few metres away, not fog";
  EXPECT_GT(near.g, 3 * near.b);
}

TEST(GLRenderer, GlesPathCompilesItsShadersAndDraws) {
  FURROW_GL_CONTEXT_OR_SKIP(gl, glm::ivec2(320, 180), GraphicsApi::GLES30);
  ASSERT_EQ(gl.renderer->api(), GraphicsApi::GLES30);
  // The renderer's api() is checked above; this asks the context itself, whose version string
  // starts with "OpenGL ES" on a GLES context.
  EXPECT_NE(gl.window->graphicsInfo().version.find("OpenGL ES"), std::string::npos)
      << gl.window->graphicsInfo().version;
  Renderer& r = *gl.renderer;
  const MeshId box = r.createMesh(primitives::box(glm::vec3(2.0f)));
  Material red;
  red.colour = Colour(1, 0, 0, 1);
  r.beginFrame(Colour(0, 0, 0, 1));
  r.setCamera(lookingDownMinusZ(r.frameSize()));
  r.setSky(Sky{});
  r.setFog(Fog{});
  r.drawMesh(box, glm::mat4(1.0f), red);
  // The particle is up and to the right of the middle, so it leaves the centre pixel, which is
  // checked for red, to the box.
  r.drawParticles(std::vector<Particle>{Particle{{1.2f, 0.8f, 2}, 0.2f}}, ParticleStyle{});
  r.beginUi(std::nullopt);
  r.drawPanel(Rect{4, 4, 60, 30}, PanelStyle{});
  r.drawText("GLES", Rect{200, 130, 110, 40}, TextStyle{});
  r.endFrame();
  const Image shot = r.captureFrame();
  keepShot(shot, "gles-frame");
  const glm::u8vec4 centre = shot.at(160, 90);
  EXPECT_GT(centre.r, 60);
  EXPECT_LT(centre.g, 20);
  EXPECT_GT(inkIn(shot, Rect{200, 130, 110, 40}), 50);
}

TEST(GLRenderer, ScreenshotIsWrittenAsPng) {
  FURROW_GL_CONTEXT_OR_SKIP(gl);
  Renderer& r = *gl.renderer;
  r.beginFrame(Colour(0.2f, 0.4f, 0.6f, 1));
  r.endFrame();
  const Image shot = r.captureFrame();
  // The clear colour scales to bytes as 0.2 * 255 = 51, 0.4 * 255 = 102 and 0.6 * 255 = 153; the
  // tolerance is tightened to 2 because nothing is drawn or lit.
  EXPECT_TRUE(near(shot.at(10, 10), {51, 102, 153, 255}, 2));
  // The process id in the name keeps test processes running at the same time from overwriting each
  // other's file.
  const auto path = std::filesystem::temp_directory_path() /
                    ("furrow-shot-" + std::to_string(::getpid()) + ".png");
  ASSERT_TRUE(shot.writePng(path.string()));
  std::ifstream file(path, std::ios::binary);
  char magic[8] = {};
  file.read(magic, 8);
  // A PNG file begins with a non-text byte followed by the letters PNG, hence the start at index
  // 1. The buffer is zeroed beforehand, so a file that is too short fails the comparison.
  EXPECT_EQ(std::string(magic + 1, 3), "PNG");
  const Image back = Image::load(path.string());
  // The file is removed before the size assertions, because a failing ASSERT returns at once and
  // would leave it behind.
  std::filesystem::remove(path);
  ASSERT_EQ(back.width(), shot.width());
  ASSERT_EQ(back.height(), shot.height());
  EXPECT_EQ(back.bytes(), shot.bytes()) << "the file holds the frame exactly";
}

#include "engine/core/Engine.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/RenderSystem.h"

TEST(GLRenderer, SceneOfComponentsDrawsThroughTheRenderSystem) {
  FURROW_GL_CONTEXT_OR_SKIP(gl);
  // `gl` is declared before the engine and so is destroyed after it. Keep that order: the shared
  // pointer below does not keep the renderer alive.
  Engine engine;
  // The system shares the renderer but must not delete it: the test owns it.
  std::shared_ptr<Renderer> renderer(gl.renderer.get(), [](Renderer*) {});
  auto system = std::make_shared<RenderSystem>(engine, renderer);
  engine.addSystem(system);
  Object& camObject = engine.createObject("Cam");
  // The camera is not rotated, yet it sees the box at the origin from z = -5, so a component
  // camera looks along +Z. lookingDownMinusZ looks the other way; with +X still on the right, this
  // view is mirrored, which reverses the winding of the triangles on screen.
  camObject.transform().setPosition({0, 0, -5});
  camObject.addComponent<Camera>()->clear = CameraClear::Colour;
  camObject.getComponent<Camera>()->clearColour = Colour(0, 0, 0, 1);
  Object& box = engine.createObject("Box");
  auto* mesh = box.addComponent<MeshRenderer>();
  mesh->size = glm::vec3(2.0f);
  mesh->material.colour = Colour(1, 0, 0, 1);
  Object& right = engine.createObject("RightOfCamera");
  right.transform().setPosition({2.5f, 0, 0});
  right.addComponent<MeshRenderer>()->material.colour = Colour(0, 1, 0, 1);
  engine.frame(1.0 / 60.0);
  const Image shot = gl.renderer->captureFrame();
  keepShot(shot, "gl-components");
  const glm::u8vec4 centre = shot.at(160, 90);
  EXPECT_GT(centre.r, 60) << "the box's near face survives back-face culling through the mirrored view";
  EXPECT_LT(centre.g, 20);
  const glm::u8vec4 rightSide = shot.at(240, 90);
  EXPECT_GT(rightSide.g, 60) << "+X shows on the right of the screen";
  // The second frame has no pixel checks. It runs the system once more after an object it has
  // drawn is destroyed.
  engine.destroy(box);
  engine.frame(1.0 / 60.0);
  system.reset();
}

namespace {

// Left half red, right half green, as a picture (top row first).
Image halves() {
  // Both rows are the same, so the picture shows a left-right mix-up but not a top-bottom one.
  Image img(2, 2);
  for (int row = 0; row < 2; ++row) {
    img.set(0, row, Colour(1, 0, 0, 1));
    img.set(1, row, Colour(0, 1, 0, 1));
  }
  return img;
}

}  // namespace

TEST(GLRenderer, TexturedQuadsShowThePartOfThePictureAsked) {
  FURROW_GL_CONTEXT_OR_SKIP(gl);
  Renderer& r = *gl.renderer;
  // Nearest filtering keeps a hard edge between the two columns; linear filtering would blend red
  // into green across the middle of the quad.
  const TextureId tex = r.createTexture(halves(), TextureOptions{TextureWrap::Clamp, TextureFilter::Nearest, false});
  r.beginFrame(Colour(0, 0, 0, 1));
  r.beginUi(std::nullopt);
  r.drawQuad(Rect{0, 0, 100, 100}, colours::white, tex, Rect::unit());
  r.drawQuad(Rect{120, 0, 100, 100}, colours::white, tex, Rect{0.5f, 0.0f, 0.5f, 1.0f});  // the green half only
  r.drawQuad(Rect{240, 0, 60, 60}, Colour(1, 1, 1, 0.5f), tex, Rect{0.0f, 0.0f, 0.5f, 1.0f});  // half-see-through red
  r.endFrame();
  const Image shot = r.captureFrame();
  EXPECT_TRUE(near(pixelUp(shot, 20, 50), {255, 0, 0, 255}));
  EXPECT_TRUE(near(pixelUp(shot, 80, 50), {0, 255, 0, 255}));
  EXPECT_TRUE(near(pixelUp(shot, 130, 50), {0, 255, 0, 255}));
  EXPECT_TRUE(near(pixelUp(shot, 210, 50), {0, 255, 0, 255}));
  // Half-opaque red over black gives 0.5 * 255 = 127.5, so 128 with a small margin.
  EXPECT_NEAR(pixelUp(shot, 270, 30).r, 128, 3) << "blended over black";
  r.destroyTexture(tex);
}

TEST(GLRenderer, ScrollingTheUvOffsetMovesTheTexture) {
  FURROW_GL_CONTEXT_OR_SKIP(gl);
  Renderer& r = *gl.renderer;
  // The wrap must be Repeat: an offset of 0.5 takes u past 1, where Clamp would hold the edge
  // colour instead of starting again with red.
  const TextureId tex = r.createTexture(halves(), TextureOptions{TextureWrap::Repeat, TextureFilter::Nearest, false});
  // A square facing the camera, filling the view.
  const MeshId quad = r.createMesh(primitives::box(glm::vec3(20, 20, 0.01f)));
  const auto draw = [&](glm::vec2 offset) {
    Material m;
    m.texture = tex;
    // Unlit keeps the texture's colours at full strength, so near() can compare them with pure red
    // and green.
    m.unlit = true;
    m.uvOffset = offset;
    r.beginFrame(Colour(0, 0, 0, 1));
    r.setCamera(lookingDownMinusZ(r.frameSize()));
    r.drawMesh(quad, glm::mat4(1.0f), m);
    r.endFrame();
    return r.captureFrame();
  };
  const Image still = draw({0.0f, 0.0f});
  EXPECT_TRUE(near(still.at(100, 90), {255, 0, 0, 255}));
  EXPECT_TRUE(near(still.at(220, 90), {0, 255, 0, 255}));
  // The view is about 10.3 units wide at the 20 unit square, so columns 100 and 220 see u of about
  // 0.40 and 0.60, red and green. Adding 0.5 gives 0.90, which is green, and 1.10, which wraps to
  // 0.10 and is red.
  const Image scrolled = draw({0.5f, 0.0f});
  EXPECT_TRUE(near(scrolled.at(100, 90), {0, 255, 0, 255})) << "half a turn along u swaps the halves";
  EXPECT_TRUE(near(scrolled.at(220, 90), {255, 0, 0, 255}));
}

TEST(GLRenderer, CamerasDrawOnlyIntoTheirViewports) {
  FURROW_GL_CONTEXT_OR_SKIP(gl);
  Renderer& r = *gl.renderer;
  // Each viewport is half of the 320 wide frame, so the aspect ratio comes from 160 x 180.
  CameraView left = lookingDownMinusZ({160, 180});
  left.viewport = Rect{0, 0, 160, 180};
  left.clearColour = Colour(1, 0, 0, 1);
  CameraView right = left;
  right.viewport = Rect{160, 0, 160, 180};
  right.clearColour = Colour(0, 0, 1, 1);
  r.beginFrame(Colour(0, 0, 0, 1));
  r.setCamera(left);
  // Nothing is drawn between the two calls: setting a camera must itself clear its viewport. The
  // red checks on the left then show that the second clear stayed in its own half.
  r.setCamera(right);
  r.beginUi(right.viewport);
  r.fillRect(Rect{0, 0, 20, 20}, colours::white);  // UI pass origin is its viewport's corner
  r.endFrame();
  const Image shot = r.captureFrame();
  EXPECT_TRUE(near(pixelUp(shot, 80, 90), {255, 0, 0, 255}));
  EXPECT_TRUE(near(pixelUp(shot, 240, 90), {0, 0, 255, 255}));
  EXPECT_TRUE(near(pixelUp(shot, 170, 10), {255, 255, 255, 255}));
  // The white square would appear here if the UI pass measured from the frame's corner instead of
  // the viewport's.
  EXPECT_TRUE(near(pixelUp(shot, 10, 10), {255, 0, 0, 255}));
}

TEST(GLRenderer, TextStaysRightWhenTheGlyphAtlasGrows) {
  FURROW_GL_CONTEXT_OR_SKIP(gl);
  Renderer& r = *gl.renderer;
  const int heightBefore = r.font().atlas().height();
  std::string many;
  // The range holds 0x17F - 0xC0 = 191 characters, with 0x17F itself left out.
  for (char32_t c = 0xC0; c < 0x17F; ++c) {  // accented Latin letters: far more than the first atlas holds
    if (c < 0x80) many += char(c);
    else {
      // Two-byte UTF-8, valid up to 0x7FF: the lead byte carries the top bits and the next byte
      // the low six. For 0xE9 that gives 0xC0 | 3 = 0xC3, then 0x80 | 0x29 = 0xA9.
      many += char(0xC0 | (c >> 6));
      many += char(0x80 | (c & 0x3F));
    }
  }
  TextStyle small;
  small.size = 8;
  TextStyle big;
  big.size = 40;
  const Rect box{10, 120, 300, 50};
  r.beginFrame(Colour(0, 0, 0, 1));
  r.beginUi(std::nullopt);
  r.drawText("Tractor", box, big);  // baked first, into the small atlas
  // Both texts must stay in one frame, in this order, so that the atlas grows after the first text
  // was submitted and before the frame ends. The boxes do not overlap, which lets the ink of the
  // first be counted alone.
  r.drawText(many, Rect{0, 0, 320, 100}, small);
  r.endFrame();
  EXPECT_GT(r.font().atlas().height(), heightBefore) << "the atlas grew";
  const Image shot = r.captureFrame();
  keepShot(shot, "gl-atlas-growth");
  EXPECT_GT(inkIn(shot, box), 300) << "the first text still finds its glyphs";
}

#include "engine/render/ModelLibrary.h"
#include "engine/render/ParticleEmitter.h"

TEST(GLRenderer, FarmSceneOfComponentsLooksRight) {
  FURROW_GL_CONTEXT_OR_SKIP(gl, glm::ivec2(640, 360));
  Engine engine;
  std::shared_ptr<Renderer> renderer(gl.renderer.get(), [](Renderer*) {});
  auto system = std::make_shared<RenderSystem>(engine, renderer);
  engine.addSystem(system);
  // The builder captures nothing, so it stays valid if the library keeps it after this test ends.
  ModelLibrary::global().add("test-tractor", [] {
    ModelBuilder b;
    // The body is 0.8 high about y = 0.9, so its top is at 1.3. The cab is 0.9 high about y =
    // 1.75, so its bottom is at 1.3 as well and it rests exactly on the body.
    b.add(primitives::box({1.4f, 0.8f, 2.4f}), {0, 0.9f, 0}, colourFromHex(0xd83a2a));
    b.add(primitives::box({1.2f, 0.9f, 1.0f}), {0, 1.75f, -0.5f}, colourFromHex(0xeeeeee));
    for (float x : {-0.8f, 0.8f}) {
      b.add(primitives::torus(0.45f, 0.18f, 20, 10), {x, 0.6f, -0.6f}, colourFromHex(0x2b2b2b), {0, 0, 90});
      b.add(primitives::torus(0.3f, 0.12f, 16, 8), {x, 0.42f, 0.8f}, colourFromHex(0x2b2b2b), {0, 0, 90});
    }
    return b.take();
  });
  Object& cam = engine.createObject("Camera");
  cam.transform().setPosition({4, 4, -8});
  cam.transform().lookAt({0, 1, 0});
  cam.addComponent<Camera>()->fieldOfView = 50;
  Object& sun = engine.createObject("Sun");
  sun.transform().setEulerAngles({50, -30, 0});
  sun.addComponent<Light>();
  auto* env = engine.createObject("Env").addComponent<Environment>();
  env->fog = true;
  env->fogStart = 20;
  env->fogEnd = 90;
  Object& ground = engine.createObject("Ground");
  auto* g = ground.addComponent<MeshRenderer>();
  g->shape = "plane";
  g->size = {60, 0, 60};
  g->material.texture = "grass";
  g->material.uvScale = {12, 12};
  Object& tractor = engine.createObject("Tractor");
  tractor.transform().setEulerAngles({0, 20, 0});
  tractor.addComponent<MeshRenderer>()->model = "test-tractor";
  tractor.addComponent<BlobShadowCaster>()->size = {2.2f, 3.4f};
  tractor.getComponent<BlobShadowCaster>()->opacity = 0.5f;
  Object& puddle = engine.createObject("ShadowOnly");
  puddle.transform().setPosition({-3, 0, -2});
  // This object has a shadow but no mesh, so nothing of its own hides the darkened grass that is
  // sampled below.
  puddle.addComponent<BlobShadowCaster>()->size = {2, 2};
  puddle.getComponent<BlobShadowCaster>()->opacity = 0.6f;
  Object& party = engine.createObject("Party");
  party.transform().setPosition({-2, 0.5f, 2});
  auto* confetti = party.addComponent<ParticleEmitter>();
  confetti->applyPreset(ParticlePreset::Confetti);
  confetti->play();
  engine.runFrames(20);
  const Image shot = gl.renderer->captureFrame();
  keepShot(shot, "gl-farm-scene");
  const glm::u8vec4 sky = pixelUp(shot, 320, 350);
  EXPECT_GT(sky.b, sky.r) << "blue sky at the top";
  const glm::u8vec4 grass = pixelUp(shot, 40, 20);
  EXPECT_GT(grass.g, grass.r);
  EXPECT_GT(grass.g, grass.b);
  EXPECT_GE(gl.renderer->lastFrameStats().drawCalls, 5) << "ground, tractor, sky, shadow, confetti";
  // The size passed in must match the frame's 640 x 360. The point is then used with pixelUp,
  // which counts y from the bottom.
  const glm::vec3 spot = cam.getComponent<Camera>()->worldToScreenPoint({-3, 0, -2}, {640, 360});
  const glm::u8vec4 shaded = pixelUp(shot, int(spot.x), int(spot.y));
  // Sixty pixels lower on the screen is grass nearer the camera, beyond the 2 x 2 shadow, and
  // serves as the unshaded reference.
  const glm::u8vec4 open = pixelUp(shot, int(spot.x), int(spot.y) - 60);
  EXPECT_LT(int(shaded.g) + 40, int(open.g)) << "the blob shadow darkens the grass";
  system.reset();
}

TEST(GLRenderer, CoinParticlesShowTheCoinPicture) {
  FURROW_GL_CONTEXT_OR_SKIP(gl);
  Engine engine;
  std::shared_ptr<Renderer> renderer(gl.renderer.get(), [](Renderer*) {});
  auto system = std::make_shared<RenderSystem>(engine, renderer);
  engine.addSystem(system);
  auto* cam = engine.createObject("Camera").addComponent<Camera>();
  cam->clear = CameraClear::Colour;
  cam->clearColour = Colour(0, 0, 0, 1);
  Object& fx = engine.createObject("Reward");
  fx.transform().setPosition({0, -0.5f, 3});
  auto* coins = fx.addComponent<ParticleEmitter>();
  coins->applyPreset(ParticlePreset::Coins);
  // Equal start and end sizes keep the coins from growing or shrinking with age, so the pixel
  // count does not hinge on how old they are.
  coins->startSize = coins->endSize = 0.6f;
  coins->play();
  engine.runFrames(3);
  const Image shot = gl.renderer->captureFrame();
  keepShot(shot, "gl-coins");
  int gold = 0;
  for (int row = 0; row < shot.height(); ++row)
    for (int x = 0; x < shot.width(); ++x) {
      const glm::u8vec4 p = shot.at(x, row);
      // Gold needs strong red and green with little blue. White fails on blue and the black
      // background fails on red, so only the coins can add to the count.
      if (p.r > 200 && p.g > 150 && p.b < 110) ++gold;
    }
  EXPECT_GT(gold, 200);
  system.reset();
}

#include <SDL2/SDL.h>

TEST(GLRenderer, FollowsTheWindowWhenItIsResized) {
  FURROW_GL_CONTEXT_OR_SKIP(gl);
  SDL_SetWindowSize(gl.window->sdlWindow(), 400, 240);
  // The drawable size is read back because a driver may ignore the request; the test is then
  // skipped, as it would have nothing to check.
  if (gl.window->drawableSize() != glm::ivec2(400, 240)) GTEST_SKIP() << "this video driver keeps its size";
  Renderer& r = *gl.renderer;
  // The new size must be reported before any frame has begun, since callers use frameSize() to
  // build their cameras.
  EXPECT_EQ(r.frameSize(), glm::ivec2(400, 240));
  r.beginFrame(Colour(0, 1, 0, 1));
  r.endFrame();
  const Image shot = r.captureFrame();
  EXPECT_EQ(shot.width(), 400);
  EXPECT_EQ(shot.height(), 240);
  // SDL's offscreen driver keeps the GL surface it started with, so only the
  // old area is certain to hold the frame here; real displays resize it.
  EXPECT_TRUE(near(pixelUp(shot, 10, 10), {0, 255, 0, 255}));
}
