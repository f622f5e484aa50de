#include "engine/render/GLRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <deque>
#include <stdexcept>
#include <vector>

#include <epoxy/gl.h>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/mat3x3.hpp>
#include <spdlog/spdlog.h>

#include "engine/render/Font.h"
#include "engine/render/GLProgram.h"
#include "engine/render/GLShaders.h"
#include "engine/render/ProceduralTextures.h"
#include "engine/render/ResourcePool.h"
#include "engine/render/TextLayout.h"

namespace furrow {
namespace {

void setVec3(GLint loc, glm::vec3 v) { glUniform3f(loc, v.x, v.y, v.z); }
void setVec4(GLint loc, glm::vec4 v) { glUniform4f(loc, v.x, v.y, v.z, v.w); }
void setMat4(GLint loc, const glm::mat4& m) { glUniformMatrix4fv(loc, 1, GL_FALSE, glm::value_ptr(m)); }

// ---- vertex layouts ----

struct SpriteVertex {
  glm::vec3 position;
  glm::vec2 uv;
  glm::u8vec4 colour;
};

struct UiVertex {
  glm::vec2 position;
  glm::vec2 uv;
  glm::u8vec4 colour;
  glm::u8vec4 colour2;
  glm::vec4 shape;
  glm::vec4 extra;
};

enum class UiKind { Picture = 0, RoundedRect = 1, Text = 2, Flat = 3 };
constexpr int kUiKinds = 4;

void floatAttribute(GLuint index, int count, GLenum type, bool normalise, std::size_t stride, std::size_t offset) {
  glEnableVertexAttribArray(index);
  glVertexAttribPointer(index, count, type, normalise ? GL_TRUE : GL_FALSE, GLsizei(stride),
                        reinterpret_cast<const void*>(offset));
}

// ---- resources ----

struct GpuMesh {
  GLuint vao = 0, vbo = 0, ebo = 0;
  GLsizei indexCount = 0;
  glm::vec3 centre{0.0f};  // of the bounds, model space
  float radius = 0.0f;     // of a sphere round the bounds
};

float largestScale(const glm::mat4& m) {
  return std::max({glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])), glm::length(glm::vec3(m[2]))});
}

struct GpuTexture {
  GLuint id = 0;
  glm::ivec2 size{0};
  TextureOptions options;
};

void uploadImage(const GpuTexture& t, const Image& image) {
  glBindTexture(GL_TEXTURE_2D, t.id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // Images are stored top row first; GL wants the bottom row first.
  Image level = image.flippedVertically();
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width(), image.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
               level.bytes().data());
  const bool mips = t.options.mipmaps;
  // The smaller levels are made here, not by glGenerateMipmap: a software
  // renderer draws those with a shader of its own that it compiles on first
  // use, a tenth of a second of the window's first frame.
  for (int i = 1; mips && (level.width() > 1 || level.height() > 1); ++i) {
    level = level.halved();
    glTexImage2D(GL_TEXTURE_2D, i, GL_RGBA8, level.width(), level.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 level.bytes().data());
  }
  const bool linear = t.options.filter == TextureFilter::Linear;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                  mips ? (linear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_NEAREST) : (linear ? GL_LINEAR : GL_NEAREST));
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, linear ? GL_LINEAR : GL_NEAREST);
  const GLint wrap = t.options.wrap == TextureWrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
}

struct PendingMesh {
  MeshId mesh;
  GLuint texture;
  glm::mat4 world;
  Material material;
  float distance2;  // eye to the object's origin, squared: see-through order
  // Eye to the far side of the object's bounding sphere: opaque order. Near
  // things first lets the depth test skip the shading of what they hide; the
  // far side (not the centre) puts the ground and the roads, whose centres
  // may lie under the camera, after everything standing on them.
  float farSide;
};

// Draws of one mesh with one texture in one instanced call, `count` pending
// meshes from `first` (also their place in the instance buffer).
struct MeshRun {
  std::size_t first, count;
  float nearest;  // smallest farSide of the run
};

// What each drawn copy of a mesh reads per instance.
struct MeshInstance {
  glm::mat4 model;
  glm::vec3 normal0, normal1, normal2;
  glm::vec4 colour;
  glm::vec4 uvTransform;
  float unlit;
};
constexpr GLuint kFirstInstanceAttribute = 4;
constexpr GLuint kInstanceAttributes = 10;

// Frames the CPU may run ahead of the GPU. Without a limit a surface that
// never waits at the swap (an offscreen pbuffer: eglSwapBuffers does nothing
// there) lets llvmpipe queue dozens of whole frames, each holding its binned
// scene and every buffer it read, which grew the process past a gigabyte; a
// window's swap waits by itself. Two keeps the CPU building one frame while
// the last one is rasterised.
constexpr std::size_t kMaxFramesInFlight = 2;

// The sky's grid (kColumns x kRows in its vertex shader), and the most a cell
// spans of a 90-degree view, with room to spare (radians).
constexpr int kSkyCells = 16 * 12;
constexpr float kSkyCellAngle = 0.3f;
constexpr GLuint64 kFenceWaitNanoseconds = 1'000'000'000;

struct PendingSprites {
  std::size_t first, count;  // vertices in spriteVertices
  GLuint texture;
  ParticleBlend blend;
};

}  // namespace

struct GLRenderer::Impl {
  Window& window;
  GraphicsApi api;
  std::unique_ptr<Font> font;

  struct MeshProgram {
    GLProgram program;
    GLint viewProj, texture, toLight, lightColour, ambientSky, ambientGround, cameraPos, fog, fogColour;
    std::uint64_t pass = 0;  // the camera pass its uniforms were last set for
  };
  struct SpriteProgram {
    GLProgram program;
    GLint viewProj, texture, cameraPos, fog, fogColour;
  };
  struct UiProgram {
    GLProgram program;
    GLint screen, image, atlas;
  };
  // The 3D programs are linked the first time a pass draws with them (see
  // makePrograms); `broken` when one would not, and its draws are left out.
  MeshProgram meshPrograms[2][2];  // [textured][fogged]
  SpriteProgram spritePrograms[2];  // [fogged]
  bool meshBroken[2][2] = {{false, false}, {false, false}};
  bool spriteBroken[2] = {false, false};
  bool skyBroken = false;
  bool fogged = false;              // this pass draws with the fogged programs
  std::uint64_t cameraPass = 0;     // counts camera passes, for MeshProgram::pass
  glm::mat4 passViewProj{1.0f};
  glm::vec3 passToLight{0.0f, 1.0f, 0.0f};
  UiProgram uiPrograms[kUiKinds];   // by UiKind
  GLProgram skyProgram;
  struct {
    GLint invViewProj, cameraPos, zenith, horizon, ground, sun, sunColour, sharpness, sunNear;
  } su{};

  ResourcePool<GpuMesh, MeshTag> meshes;
  ResourcePool<GpuTexture, TextureTag> textures;
  GLuint whiteTexture = 0, softTexture = 0;
  GLuint atlasTexture = 0;
  glm::ivec2 atlasSize{0};
  std::uint64_t atlasVersion = 0;
  GLuint emptyVao = 0;
  GLuint spriteVao = 0, spriteVbo = 0;
  GLuint uiVao = 0, uiVbo = 0;
  GLuint instanceVbo = 0;
  std::vector<MeshInstance> instances;

  // Frame state.
  enum class Pass { None, Camera, Ui };
  Pass pass = Pass::None;
  glm::ivec2 frame{0};
  bool inFrame = false;
  DirectionalLight light;
  std::optional<Fog> fog;
  std::optional<Sky> sky;
  CameraView camera;
  glm::vec3 eye{0.0f};  // the camera's position in the world
  std::vector<PendingMesh> opaque, seeThrough;
  std::vector<MeshRun> runs, seeThroughRuns;
  std::vector<PendingMesh> ordered;  // scratch for putting `opaque` in run order
  std::vector<SpriteVertex> shadowVertices;
  std::vector<SpriteVertex> spriteVertices;
  std::vector<PendingSprites> spriteDraws;
  Rect uiViewport;
  std::vector<Rect> clips;  // in UI pass coordinates
  std::optional<UiTurn> uiTurn;  // applied to every UI vertex as it is added
  std::vector<UiVertex> uiVertices;
  struct UiDraw {
    std::size_t first, count;  // vertices in uiVertices
    UiKind kind;
    GLuint image;  // pictures only
    Rect scissor;
  };
  std::vector<UiDraw> uiDraws;  // the pass's finished batches, drawn when it ends
  std::size_t uiBatchStart = 0;  // first vertex of the batch being gathered
  UiKind uiBatchKind = UiKind::Picture;
  GLuint uiBatchImage = 0;
  std::deque<GLsync> framesInFlight;  // a fence at the end of each unfinished frame, oldest first
  RenderStats stats, lastStats;
  bool warnedStale = false;

  Impl(Window& w, const std::string& fontPath)
      : window(w), api(w.graphicsInfo().api), font(std::make_unique<Font>(fontPath)) {
    makePrograms();

    whiteTexture = makeTexture(textures::solid(4, colours::white), {TextureWrap::Repeat, TextureFilter::Nearest, false});
    softTexture = makeTexture(textures::softCircle(64, 0.35f), {TextureWrap::Clamp, TextureFilter::Linear, true});
    glGenTextures(1, &atlasTexture);

    glGenVertexArrays(1, &emptyVao);
    glGenBuffers(1, &instanceVbo);

    glGenVertexArrays(1, &spriteVao);
    glGenBuffers(1, &spriteVbo);
    glBindVertexArray(spriteVao);
    glBindBuffer(GL_ARRAY_BUFFER, spriteVbo);
    floatAttribute(0, 3, GL_FLOAT, false, sizeof(SpriteVertex), offsetof(SpriteVertex, position));
    floatAttribute(1, 2, GL_FLOAT, false, sizeof(SpriteVertex), offsetof(SpriteVertex, uv));
    floatAttribute(2, 4, GL_UNSIGNED_BYTE, true, sizeof(SpriteVertex), offsetof(SpriteVertex, colour));

    glGenVertexArrays(1, &uiVao);
    glGenBuffers(1, &uiVbo);
    glBindVertexArray(uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo);
    floatAttribute(0, 2, GL_FLOAT, false, sizeof(UiVertex), offsetof(UiVertex, position));
    floatAttribute(1, 2, GL_FLOAT, false, sizeof(UiVertex), offsetof(UiVertex, uv));
    floatAttribute(2, 4, GL_UNSIGNED_BYTE, true, sizeof(UiVertex), offsetof(UiVertex, colour));
    floatAttribute(3, 4, GL_UNSIGNED_BYTE, true, sizeof(UiVertex), offsetof(UiVertex, colour2));
    floatAttribute(4, 4, GL_FLOAT, false, sizeof(UiVertex), offsetof(UiVertex, shape));
    floatAttribute(5, 4, GL_FLOAT, false, sizeof(UiVertex), offsetof(UiVertex, extra));
    glBindVertexArray(0);
  }

  ~Impl() {
    for (GLsync f : framesInFlight) glDeleteSync(f);
    meshes.forEach([](GpuMesh& m) { releaseMesh(m); });
    textures.forEach([](GpuTexture& t) { glDeleteTextures(1, &t.id); });
    const GLuint own[] = {whiteTexture, softTexture, atlasTexture};
    glDeleteTextures(3, own);
    const GLuint vaos[] = {emptyVao, spriteVao, uiVao};
    glDeleteVertexArrays(3, vaos);
    const GLuint buffers[] = {spriteVbo, uiVbo, instanceVbo};
    glDeleteBuffers(3, buffers);
  }

  // The UI's programs are made with the renderer, so a shader that does not
  // compile fails at start-up (and the window's first picture, drawn in 2D,
  // waits for nothing else). The mesh, sprite and sky programs are linked
  // the first time something draws with them: linking is most of a software
  // renderer's start-up (LLVM compiles every shader), each linked program
  // holds a couple of megabytes in the driver, and many scenes never draw
  // fog, particles or a textured mesh. The render tests draw with all of them.
  void makePrograms() {
    const char* uiDefines[kUiKinds] = {glsl::kDefineUiPicture, glsl::kDefineUiPanel, glsl::kDefineUiText,
                                       glsl::kDefineUiFlat};
    const char* uiNames[kUiKinds] = {"ui picture", "ui panel", "ui text", "ui flat"};
    for (int kind = 0; kind < kUiKinds; ++kind) {
      GLProgram u(api, uiNames[kind], glsl::kUiVertex, glsl::kUiFragment, uiDefines[kind]);
      uiPrograms[kind] = {GLProgram(), u.at("uScreen"), u.at("uImage"), u.at("uAtlas")};
      uiPrograms[kind].program = std::move(u);
    }
  }

  // Runs `link` once; false (logged once) when it threw, and for ever after.
  template <class Link>
  static bool linkOnce(bool& broken, const char* what, Link&& link) {
    if (broken) return false;
    try {
      link();
      return true;
    } catch (const std::exception& e) {
      spdlog::error("renderer: {} left out: {}", what, e.what());
      broken = true;
      return false;
    }
  }

  const MeshProgram* meshProgram(bool textured, bool fog) {
    MeshProgram& p = meshPrograms[textured][fog];
    if (!p.program.id() && !linkOnce(meshBroken[textured][fog], "meshes", [&] { compileMesh(textured, fog); }))
      return nullptr;
    if (p.pass != cameraPass) {
      setMeshUniforms(p);
      p.pass = cameraPass;
    }
    return &p;
  }

  const SpriteProgram* spriteProgram(bool fog) {
    SpriteProgram& p = spritePrograms[fog];
    if (!p.program.id() && !linkOnce(spriteBroken[fog], "shadows and particles", [&] { compileSprite(fog); }))
      return nullptr;
    return &p;
  }

  const GLProgram* skyLinked() {
    if (!skyProgram.id() && !linkOnce(skyBroken, "the sky", [&] {
          GLProgram s(api, "sky", glsl::kSkyVertex, glsl::kSkyFragment);
          su = {s.at("uInvViewProj"), s.at("uCameraPos"), s.at("uZenith"), s.at("uHorizon"),
                s.at("uGround"), s.at("uSun"), s.at("uSunColour"), s.at("uSharpness"), s.at("uSunNear")};
          skyProgram = std::move(s);
        }))
      return nullptr;
    return &skyProgram;
  }

  void compileMesh(bool textured, bool fogged) {
    std::string defines = textured ? glsl::kDefineTextured : "";
    if (fogged) defines += glsl::kDefineFog;
    const std::string name = std::string("mesh") + (textured ? "+texture" : "") + (fogged ? "+fog" : "");
    GLProgram m(api, name, glsl::kMeshVertex, glsl::kMeshFragment, defines);
    MeshProgram& mp = meshPrograms[textured][fogged];
    mp = {GLProgram(), m.at("uViewProj"), m.at("uTexture"), m.at("uToLight"), m.at("uLightColour"),
          m.at("uAmbientSky"), m.at("uAmbientGround"), m.at("uCameraPos"), m.at("uFog"), m.at("uFogColour")};
    mp.program = std::move(m);
  }

  void compileSprite(bool fogged) {
    GLProgram p(api, fogged ? "sprite+fog" : "sprite", glsl::kSpriteVertex, glsl::kSpriteFragment,
                fogged ? glsl::kDefineFog : "");
    spritePrograms[fogged] = {GLProgram(), p.at("uViewProj"), p.at("uTexture"), p.at("uCameraPos"), p.at("uFog"),
                              p.at("uFogColour")};
    spritePrograms[fogged].program = std::move(p);
  }

  static void releaseMesh(GpuMesh& m) {
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ebo);
  }

  GLuint makeTexture(const Image& image, const TextureOptions& options) {
    GpuTexture t{0, {image.width(), image.height()}, options};
    glGenTextures(1, &t.id);
    uploadImage(t, image);
    return t.id;
  }

  // Waits until fewer than kMaxFramesInFlight frames are still being drawn.
  void throttle() {
    while (framesInFlight.size() >= kMaxFramesInFlight) {
      GLsync oldest = framesInFlight.front();
      framesInFlight.pop_front();
      GLenum waited = GL_TIMEOUT_EXPIRED;
      for (int tries = 0; tries < 10 && waited == GL_TIMEOUT_EXPIRED; ++tries)
        waited = glClientWaitSync(oldest, GL_SYNC_FLUSH_COMMANDS_BIT, kFenceWaitNanoseconds);
      glDeleteSync(oldest);
    }
  }

  // Marks the end of the frame just submitted and sends it on its way.
  void fenceFrame() {
    if (GLsync f = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0)) framesInFlight.push_back(f);
    glFlush();
  }

  void stale(const char* what) {
    if (!warnedStale) spdlog::warn("renderer: {} with a destroyed or unknown handle is skipped", what);
    warnedStale = true;
  }

  // The GL texture of an optional handle; white for none, 0 for a stale one.
  GLuint textureOf(const std::optional<TextureId>& id, GLuint none) {
    if (!id) return none;
    const GpuTexture* t = textures.get(*id);
    return t ? t->id : 0;
  }

  // ---- passes ----

  void endPass() {
    if (pass == Pass::Camera) flushCamera();
    if (pass == Pass::Ui) flushUi();
    pass = Pass::None;
  }

  void setViewport(const Rect& r) {
    const GLint x = GLint(std::lround(r.x)), y = GLint(std::lround(r.y));
    const GLsizei w = GLsizei(std::lround(r.width)), h = GLsizei(std::lround(r.height));
    glViewport(x, y, std::max(w, 0), std::max(h, 0));
  }

  void setScissor(const Rect& r) {
    const GLint x0 = GLint(std::lround(r.left())), y0 = GLint(std::lround(r.bottom()));
    const GLint x1 = GLint(std::lround(r.right())), y1 = GLint(std::lround(r.top()));
    glScissor(x0, y0, std::max(x1 - x0, 0), std::max(y1 - y0, 0));
  }


  void setFogUniforms(GLint fogLoc, GLint colourLoc) {
    if (fog) {
      const float mode = fog->mode == FogMode::Linear ? 1.0f : 2.0f;
      setVec4(fogLoc, {mode, fog->start, fog->end, fog->density});
      setVec3(colourLoc, glm::vec3(fog->colour));
    } else {
      setVec4(fogLoc, glm::vec4(0.0f));
      setVec3(colourLoc, glm::vec3(0.0f));
    }
  }

  void flushCamera() {
    const Rect& vp = camera.viewport;
    setViewport(vp);
    glEnable(GL_SCISSOR_TEST);
    setScissor(vp);
    GLbitfield clear = 0;
    if (camera.clearColour) {
      const Colour c = *camera.clearColour;
      glClearColor(c.r, c.g, c.b, c.a);
      clear |= GL_COLOR_BUFFER_BIT;
    }
    if (camera.clearDepth) {
      glDepthMask(GL_TRUE);
      clear |= GL_DEPTH_BUFFER_BIT;
    }
    if (clear) glClear(clear);

    const glm::mat4 viewProj = camera.projection * camera.view;
    const glm::vec3 toLight = -glm::normalize(light.direction);

    orderMeshes();
    uploadInstances();
    // This pass's fog, camera and light: each mesh program takes them when it is first used in the pass.
    fogged = fog.has_value();
    ++cameraPass;
    passViewProj = viewProj;
    passToLight = toLight;

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // A view that mirrors (the game's cameras turn z round) flips how
    // triangles wind on screen.
    glFrontFace(glm::determinant(glm::mat3(camera.view)) < 0.0f ? GL_CW : GL_CCW);
    glDisable(GL_BLEND);
    drawRuns(opaque, runs, 0);

    if (sky) drawSky(viewProj, eye, toLight);

    if (!shadowVertices.empty() || !seeThrough.empty() || !spriteDraws.empty()) {
      glEnable(GL_BLEND);
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
      glDepthMask(GL_FALSE);
    }

    // Blob shadows and sprites share one upload.
    const std::size_t shadowCount = shadowVertices.size();
    if (shadowCount || !spriteVertices.empty()) {
      shadowVertices.insert(shadowVertices.end(), spriteVertices.begin(), spriteVertices.end());
      glBindVertexArray(spriteVao);
      glBindBuffer(GL_ARRAY_BUFFER, spriteVbo);
      glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(shadowVertices.size() * sizeof(SpriteVertex)), shadowVertices.data(),
                   GL_STREAM_DRAW);
    }
    const SpriteProgram* sprites = shadowCount || !spriteDraws.empty() ? spriteProgram(fogged) : nullptr;
    if (shadowCount && sprites) {
      glUseProgram(sprites->program.id());
      setSpriteUniforms(*sprites, viewProj, eye);
      glDisable(GL_CULL_FACE);
      glDepthFunc(GL_LEQUAL);
      glEnable(GL_POLYGON_OFFSET_FILL);
      glPolygonOffset(-1.0f, -4.0f);
      glBindTexture(GL_TEXTURE_2D, softTexture);
      glDrawArrays(GL_TRIANGLES, 0, GLsizei(shadowCount));
      ++stats.drawCalls;
      stats.triangles += shadowCount / 3;
      glDisable(GL_POLYGON_OFFSET_FILL);
    }

    if (!seeThrough.empty()) {
      glEnable(GL_CULL_FACE);
      glDepthFunc(GL_LESS);
      drawRuns(seeThrough, seeThroughRuns, opaque.size());
    }

    if (!spriteDraws.empty() && sprites) {
      glUseProgram(sprites->program.id());
      setSpriteUniforms(*sprites, viewProj, eye);
      glBindVertexArray(spriteVao);
      glDisable(GL_CULL_FACE);
      glDepthFunc(GL_LESS);
      for (const PendingSprites& s : spriteDraws) {
        if (s.blend == ParticleBlend::Additive)
          glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
        else
          glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glBindTexture(GL_TEXTURE_2D, s.texture);
        glDrawArrays(GL_TRIANGLES, GLint(shadowCount + s.first), GLsizei(s.count));
        ++stats.drawCalls;
        stats.triangles += s.count / 3;
      }
    }

    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
    opaque.clear();
    seeThrough.clear();
    shadowVertices.clear();
    spriteVertices.clear();
    spriteDraws.clear();
    // Hand the pass to the rasteriser now: a software renderer's threads
    // shade it while this thread goes on with the next camera and the UI,
    // instead of everything waiting for the end of the frame.
    glFlush();
  }

  void setSpriteUniforms(const SpriteProgram& p, const glm::mat4& viewProj, glm::vec3 cameraPos) {
    setMat4(p.viewProj, viewProj);
    glUniform1i(p.texture, 0);
    setVec3(p.cameraPos, cameraPos);
    setFogUniforms(p.fog, p.fogColour);
    glActiveTexture(GL_TEXTURE0);
  }

  // Sets the pass's camera, light and fog on a mesh program and leaves it in use.
  void setMeshUniforms(const MeshProgram& p) {
    glUseProgram(p.program.id());
    setMat4(p.viewProj, passViewProj);
    setVec3(p.toLight, passToLight);
    setVec3(p.lightColour, glm::vec3(light.colour) * light.intensity);
    setVec3(p.ambientSky, glm::vec3(light.ambientSky) * light.ambientIntensity);
    setVec3(p.ambientGround, glm::vec3(light.ambientGround) * light.ambientIntensity);
    setVec3(p.cameraPos, eye);
    setFogUniforms(p.fog, p.fogColour);
    glUniform1i(p.texture, 0);
    glActiveTexture(GL_TEXTURE0);
  }

  // Runs of neighbours in `list` drawing the same mesh with the same texture.
  static void findRuns(const std::vector<PendingMesh>& list, std::vector<MeshRun>& out) {
    out.clear();
    for (std::size_t i = 0; i < list.size();) {
      std::size_t j = i + 1;
      while (j < list.size() && list[j].mesh == list[i].mesh && list[j].texture == list[i].texture) ++j;
      out.push_back({i, j - i, list[i].farSide});
      i = j;
    }
  }

  // Opaque meshes: one instanced run per mesh and texture, the runs near to
  // far by their nearest member; see-through ones far to near, runs of
  // neighbours only (their order is what blends right).
  void orderMeshes() {
    std::sort(opaque.begin(), opaque.end(), [](const PendingMesh& a, const PendingMesh& b) {
      if (a.mesh.index != b.mesh.index) return a.mesh.index < b.mesh.index;
      if (a.texture != b.texture) return a.texture < b.texture;
      return a.farSide < b.farSide;
    });
    findRuns(opaque, runs);
    std::sort(runs.begin(), runs.end(), [](const MeshRun& a, const MeshRun& b) { return a.nearest < b.nearest; });
    ordered.clear();
    for (MeshRun& run : runs) {
      const std::size_t first = ordered.size();
      ordered.insert(ordered.end(), opaque.begin() + std::ptrdiff_t(run.first),
                     opaque.begin() + std::ptrdiff_t(run.first + run.count));
      run.first = first;
    }
    opaque.swap(ordered);
    std::sort(seeThrough.begin(), seeThrough.end(),
              [](const PendingMesh& a, const PendingMesh& b) { return a.distance2 > b.distance2; });
    findRuns(seeThrough, seeThroughRuns);
  }

  void uploadInstances() {
    instances.clear();
    instances.reserve(opaque.size() + seeThrough.size());
    for (const PendingMesh& d : opaque) instances.push_back(instanceOf(d));
    for (const PendingMesh& d : seeThrough) instances.push_back(instanceOf(d));
    if (instances.empty()) return;
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(instances.size() * sizeof(MeshInstance)), instances.data(),
                 GL_STREAM_DRAW);
  }

  static MeshInstance instanceOf(const PendingMesh& d) {
    const glm::mat3 n = glm::inverseTranspose(glm::mat3(d.world));
    const Material& m = d.material;
    return MeshInstance{d.world, n[0], n[1], n[2], m.colour,
                        glm::vec4(m.uvScale.x, m.uvScale.y, m.uvOffset.x, m.uvOffset.y), m.unlit ? 1.0f : 0.0f};
  }

  // Draws `runs` of `list` (whose instances start at `base` in the instance
  // buffer), each in one instanced call, with the plain or the textured
  // program as the run needs.
  void drawRuns(const std::vector<PendingMesh>& list, const std::vector<MeshRun>& todo, std::size_t base) {
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
    GLuint current = 0;
    for (const MeshRun& run : todo) {
      const PendingMesh& head = list[run.first];
      const GpuMesh* m = meshes.get(head.mesh);
      if (!m) continue;  // destroyed since it was submitted
      const bool textured = head.texture != whiteTexture;
      const MeshProgram* p = meshProgram(textured, fogged);
      if (!p) continue;
      if (p->program.id() != current) glUseProgram(current = p->program.id());
      glBindVertexArray(m->vao);
      pointInstances((base + run.first) * sizeof(MeshInstance));
      if (textured) glBindTexture(GL_TEXTURE_2D, head.texture);
      glDrawElementsInstanced(GL_TRIANGLES, m->indexCount, GL_UNSIGNED_INT, nullptr, GLsizei(run.count));
      ++stats.drawCalls;
      stats.triangles += std::size_t(m->indexCount) / 3 * run.count;
    }
  }

  // Points the bound mesh's per-instance attributes at the instance buffer from `first` (bytes).
  static void pointInstances(std::size_t first) {
    const auto at = [&](std::size_t offset) { return first + offset; };
    const std::size_t stride = sizeof(MeshInstance);
    for (GLuint c = 0; c < 4; ++c)
      floatAttribute(kFirstInstanceAttribute + c, 4, GL_FLOAT, false, stride,
                     at(offsetof(MeshInstance, model) + c * sizeof(glm::vec4)));
    floatAttribute(8, 3, GL_FLOAT, false, stride, at(offsetof(MeshInstance, normal0)));
    floatAttribute(9, 3, GL_FLOAT, false, stride, at(offsetof(MeshInstance, normal1)));
    floatAttribute(10, 3, GL_FLOAT, false, stride, at(offsetof(MeshInstance, normal2)));
    floatAttribute(11, 4, GL_FLOAT, false, stride, at(offsetof(MeshInstance, colour)));
    floatAttribute(12, 4, GL_FLOAT, false, stride, at(offsetof(MeshInstance, uvTransform)));
    floatAttribute(13, 1, GL_FLOAT, false, stride, at(offsetof(MeshInstance, unlit)));
  }

  void drawSky(const glm::mat4& viewProj, glm::vec3 cameraPos, glm::vec3 toLight) {
    const GLProgram* program = skyLinked();
    if (!program) return;
    glUseProgram(program->id());
    setMat4(su.invViewProj, glm::inverse(viewProj));
    setVec3(su.cameraPos, cameraPos);
    setVec3(su.zenith, glm::vec3(sky->zenith));
    setVec3(su.horizon, glm::vec3(sky->horizon));
    setVec3(su.ground, glm::vec3(sky->ground));
    setVec4(su.sun, glm::vec4(toLight, sky->sunDisc ? sky->sunSize : 0.0f));
    setVec3(su.sunColour, glm::vec3(sky->sunColour));
    glUniform1f(su.sharpness, std::max(sky->sharpness, 0.01f));
    // Past the disc by more than the angle a grid cell spans of a wide view.
    glUniform1f(su.sunNear, std::cos(std::min(sky->sunSize + kSkyCellAngle, 3.14f)));
    glDisable(GL_CULL_FACE);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glBindVertexArray(emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, kSkyCells * 6);
    ++stats.drawCalls;
    stats.triangles += kSkyCells * 2;
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
    glEnable(GL_CULL_FACE);
  }

  // ---- UI ----

  void syncAtlas() {
    const GlyphAtlas& atlas = font->atlas();
    if (atlas.version() == atlasVersion) return;
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, atlasTexture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const glm::ivec2 size(atlas.width(), atlas.height());
    if (size != atlasSize) {
      glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, size.x, size.y, 0, GL_RED, GL_UNSIGNED_BYTE, atlas.pixels().data());
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
      atlasSize = size;
    } else {
      glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, size.x, size.y, GL_RED, GL_UNSIGNED_BYTE, atlas.pixels().data());
    }
    atlasVersion = atlas.version();
    glActiveTexture(GL_TEXTURE0);
  }

  // The pass's scissor: its viewport, cut by the innermost clip.
  Rect clipRect() const {
    if (clips.empty()) return uiViewport;
    const Rect& c = clips.back();
    return intersect(uiViewport, Rect{c.x + uiViewport.x, c.y + uiViewport.y, c.width, c.height});
  }

  // Ends the batch being gathered: its vertices become one draw of its kind,
  // image and clip.
  void closeUiBatch() {
    if (uiVertices.size() > uiBatchStart)
      uiDraws.push_back({uiBatchStart, uiVertices.size() - uiBatchStart, uiBatchKind,
                         uiBatchImage ? uiBatchImage : whiteTexture, clipRect()});
    uiBatchStart = uiVertices.size();
    uiBatchImage = 0;
  }

  // Continues the batch, or starts another when the kind of draw (each has
  // its own program) or a picture's image changes.
  void useBatch(UiKind kind, GLuint image = 0) {
    const bool otherPicture = kind == UiKind::Picture && uiBatchImage != 0 && image != uiBatchImage;
    if (kind != uiBatchKind || otherPicture) closeUiBatch();
    uiBatchKind = kind;
    if (kind == UiKind::Picture) uiBatchImage = image;
  }

  // Draws the pass's batches in order from one upload of all their vertices.
  void flushUi() {
    closeUiBatch();
    if (uiDraws.empty()) return;
    glFrontFace(GL_CCW);
    syncAtlas();
    setViewport(uiViewport);
    glEnable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, atlasTexture);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(uiVertices.size() * sizeof(UiVertex)), uiVertices.data(),
                 GL_STREAM_DRAW);
    GLuint current = 0;
    for (const UiDraw& d : uiDraws) {
      const UiProgram& p = uiPrograms[int(d.kind)];
      if (p.program.id() != current) {
        glUseProgram(current = p.program.id());
        glUniform2f(p.screen, std::max(uiViewport.width, 1.0f), std::max(uiViewport.height, 1.0f));
        glUniform1i(p.image, 0);
        glUniform1i(p.atlas, 1);
      }
      setScissor(d.scissor);
      if (d.kind == UiKind::Picture) glBindTexture(GL_TEXTURE_2D, d.image);
      glDrawArrays(GL_TRIANGLES, GLint(d.first), GLsizei(d.count));
      ++stats.drawCalls;
      stats.triangles += d.count / 3;
    }
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    uiVertices.clear();
    uiDraws.clear();
    uiBatchStart = 0;
  }

  // Only the position turns: a panel's distances and a glyph's atlas place
  // stay as they were, so edges, outlines and text keep their sharpness.
  void addVertex(UiVertex v) {
    if (uiTurn) v.position = uiTurn->apply(v.position);
    uiVertices.push_back(v);
  }

  void addTriangle(const UiVertex& a, const UiVertex& b, const UiVertex& c) {
    addVertex(a);
    addVertex(b);
    addVertex(c);
  }

  // A shadow's offset as drawn before the turn, so that it falls the same
  // way on the screen whatever the turn.
  glm::vec2 screenOffset(glm::vec2 offset) const {
    return uiTurn ? UiTurn::rotate(offset, -uiTurn->degrees) : offset;
  }

  // Two triangles from corners bottom-left, bottom-right, top-right, top-left.
  void addQuad(const UiVertex& bl, const UiVertex& br, const UiVertex& tr, const UiVertex& tl) {
    addTriangle(bl, br, tr);
    addTriangle(bl, tr, tl);
  }

  // The part `piece` of the quad `outer` that draws the rounded rectangle
  // `rect`: the same pixels, with the same inputs, as that part of the whole quad.
  void addRoundedPiece(const Rect& rect, const Rect& outer, const Rect& piece, float radius, float outline, Colour top,
                       Colour bottom, Colour outlineColour, float soft) {
    if (piece.empty()) return;
    const glm::vec2 centre = rect.centre();
    const glm::vec4 shape(rect.width * 0.5f, rect.height * 0.5f, radius, outline);
    const auto corner = [&](float x, float y) {
      const Colour c = glm::mix(bottom, top, (y - outer.bottom()) / outer.height);
      return UiVertex{{x, y}, {0.0f, 0.0f}, toRgba8(c), toRgba8(outlineColour), shape,
                      {float(UiKind::RoundedRect), x - centre.x, y - centre.y, soft}};
    };
    addQuad(corner(piece.left(), piece.bottom()), corner(piece.right(), piece.bottom()),
            corner(piece.right(), piece.top()), corner(piece.left(), piece.top()));
  }

  // A panel's drop shadow. Under a panel that is opaque all the way to its
  // rounded edge the shadow can never show, so there it is drawn as a frame
  // round that hole rather than one quad: the same picture for a fraction
  // of the pixels, and soft shadows are the dearest pixels of the UI.
  void addShadow(const Rect& panel, float radius, const PanelStyle& style) {
    const DropShadow& s = *style.shadow;
    const glm::vec2 offset = screenOffset(s.offset);
    const Rect moved{panel.x + offset.x, panel.y + offset.y, panel.width, panel.height};
    const float soft = std::max(s.blur * 0.5f, 0.0f);
    const float grow = soft + 1.0f;
    const Rect outer{moved.x - grow, moved.y - grow, moved.width + 2.0f * grow, moved.height + 2.0f * grow};
    const auto piece = [&](const Rect& p) { addRoundedPiece(moved, outer, p, radius, 0.0f, s.colour, s.colour, s.colour, soft); };
    const bool outlineOpaque = style.outlineWidth <= 0.0f || style.outlineColour.a >= 1.0f;
    const bool opaque = style.fill.a >= 1.0f && style.fillBottom.value_or(style.fill).a >= 1.0f && outlineOpaque;
    // One pixel more than the corner (and outline) keeps the edge's antialiasing out of the hole.
    const float inset = std::max(radius, std::max(style.outlineWidth, 0.0f)) + 1.0f;
    const Rect hole = intersect(outer, Rect{panel.x + inset, panel.y + inset, panel.width - 2.0f * inset,
                                            panel.height - 2.0f * inset});
    if (!opaque || hole.empty()) return piece(outer);
    piece(Rect{outer.x, outer.y, outer.width, hole.bottom() - outer.bottom()});
    piece(Rect{outer.x, hole.top(), outer.width, outer.top() - hole.top()});
    piece(Rect{outer.x, hole.y, hole.left() - outer.left(), hole.height});
    piece(Rect{hole.right(), hole.y, outer.right() - hole.right(), hole.height});
  }

  // A panel: its rounded edge (and outline) by signed distance, its inside,
  // where the distance says only "fully in", as a plain quad of the same
  // colours (the gradient is linear in y, so the corners carry it exactly).
  // The inside is most of a panel's pixels and the cheapest program draws it.
  void addPanel(const Rect& rect, float radius, const PanelStyle& style) {
    const Colour top = style.fill, bottom = style.fillBottom.value_or(style.fill);
    const float outline = std::max(style.outlineWidth, 0.0f);
    constexpr float kEdgeGrow = 1.0f;  // the quad reaches a pixel past the edge for its antialiasing
    const Rect outer{rect.x - kEdgeGrow, rect.y - kEdgeGrow, rect.width + 2.0f * kEdgeGrow,
                     rect.height + 2.0f * kEdgeGrow};
    // A pixel more than the corner and the outline: there the edge's coverage is whole.
    const float inset = std::max(radius, outline) + 1.0f;
    const Rect inside{rect.x + inset, rect.y + inset, rect.width - 2.0f * inset, rect.height - 2.0f * inset};
    const auto edge = [&](const Rect& p) {
      addRoundedPiece(rect, outer, p, radius, outline, top, bottom, style.outlineColour, 0.0f);
    };
    if (inside.empty()) return edge(outer);
    edge(Rect{outer.x, outer.y, outer.width, inside.bottom() - outer.bottom()});
    edge(Rect{outer.x, inside.top(), outer.width, outer.top() - inside.top()});
    edge(Rect{outer.x, inside.y, inside.left() - outer.left(), inside.height});
    edge(Rect{inside.right(), inside.y, outer.right() - inside.right(), inside.height});
    useBatch(UiKind::Flat);
    const auto corner = [&](float x, float y) {
      const glm::u8vec4 c = toRgba8(glm::mix(bottom, top, (y - outer.bottom()) / outer.height));
      return UiVertex{{x, y}, {0.0f, 0.0f}, c, c, glm::vec4(0.0f), glm::vec4(float(UiKind::Flat), 0.0f, 0.0f, 0.0f)};
    };
    addQuad(corner(inside.left(), inside.bottom()), corner(inside.right(), inside.bottom()),
            corner(inside.right(), inside.top()), corner(inside.left(), inside.top()));
  }

  void addGlyphs(const TextLayout& layout, float size, glm::vec2 offset, Colour colour, Colour outlineColour,
                 float outlineEdge, float soft) {
    const float scale = size / Font::kBakeSize;
    const float perPixel = font->fieldPerPixel(size);
    const glm::vec4 shape(perPixel, outlineEdge, soft, 0.0f);
    const glm::u8vec4 c = toRgba8(colour), c2 = toRgba8(outlineColour);
    const glm::vec4 extra(float(UiKind::Text), 0.0f, 0.0f, 0.0f);
    for (const TextLayout::Glyph& g : layout.glyphs()) {
      const BakedGlyph& baked = font->glyph(g.codepoint);
      const GlyphAtlas::Region& r = baked.region;
      if (r.width == 0 || r.height == 0) continue;
      const float x0 = g.pen.x + baked.topLeft.x * scale + offset.x;
      const float y1 = g.pen.y + baked.topLeft.y * scale + offset.y;
      const float x1 = x0 + float(r.width) * scale, y0 = y1 - float(r.height) * scale;
      const float u0 = float(r.x), u1 = float(r.x + r.width), v0 = float(r.y), v1 = float(r.y + r.height);
      addQuad(UiVertex{{x0, y0}, {u0, v0}, c, c2, shape, extra}, UiVertex{{x1, y0}, {u1, v0}, c, c2, shape, extra},
              UiVertex{{x1, y1}, {u1, v1}, c, c2, shape, extra}, UiVertex{{x0, y1}, {u0, v1}, c, c2, shape, extra});
    }
  }
};

GLRenderer::GLRenderer(Window& window, std::string fontPath) : impl_(std::make_unique<Impl>(window, fontPath)) {}

GLRenderer::GLRenderer(std::shared_ptr<Window> window, std::string fontPath)
    : impl_(std::make_unique<Impl>(*window, fontPath)), keptWindow_(std::move(window)) {}

GLRenderer::~GLRenderer() {
  impl_.reset();  // GL objects go while the context still exists
  keptWindow_.reset();
}

GraphicsApi GLRenderer::api() const { return impl_->api; }

MeshId GLRenderer::createMesh(const MeshData& data) {
  GpuMesh m;
  glGenVertexArrays(1, &m.vao);
  glGenBuffers(1, &m.vbo);
  glGenBuffers(1, &m.ebo);
  glBindVertexArray(m.vao);
  glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.vertices.size() * sizeof(Vertex)), data.vertices.data(),
               GL_STATIC_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ebo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(data.indices.size() * sizeof(std::uint32_t)), data.indices.data(),
               GL_STATIC_DRAW);
  floatAttribute(0, 3, GL_FLOAT, false, sizeof(Vertex), offsetof(Vertex, position));
  floatAttribute(1, 3, GL_FLOAT, false, sizeof(Vertex), offsetof(Vertex, normal));
  floatAttribute(2, 2, GL_FLOAT, false, sizeof(Vertex), offsetof(Vertex, uv));
  floatAttribute(3, 4, GL_UNSIGNED_BYTE, true, sizeof(Vertex), offsetof(Vertex, colour));
  for (GLuint a = kFirstInstanceAttribute; a < kFirstInstanceAttribute + kInstanceAttributes; ++a)
    glVertexAttribDivisor(a, 1);  // pointed at the instance buffer when drawn
  glBindVertexArray(0);
  m.indexCount = GLsizei(data.indices.size());
  const Bounds b = data.bounds();
  m.centre = b.centre();
  m.radius = glm::length(b.size()) * 0.5f;
  return impl_->meshes.insert(m);
}

void GLRenderer::destroyMesh(MeshId mesh) {
  if (auto m = impl_->meshes.remove(mesh)) Impl::releaseMesh(*m);
}

TextureId GLRenderer::createTexture(const Image& image, const TextureOptions& options) {
  GpuTexture t{0, {image.width(), image.height()}, options};
  glGenTextures(1, &t.id);
  uploadImage(t, image);
  return impl_->textures.insert(t);
}

void GLRenderer::updateTexture(TextureId texture, const Image& image) {
  if (GpuTexture* t = impl_->textures.get(texture)) {
    t->size = {image.width(), image.height()};
    uploadImage(*t, image);
  }
}

void GLRenderer::destroyTexture(TextureId texture) {
  if (auto t = impl_->textures.remove(texture)) glDeleteTextures(1, &t->id);
}

Font& GLRenderer::font() { return *impl_->font; }

void GLRenderer::beginFrame(Colour clearColour) {
  Impl& r = *impl_;
  r.throttle();
  r.pass = Impl::Pass::None;
  r.stats = RenderStats{};
  r.frame = r.window.drawableSize();
  r.inFrame = true;
  glViewport(0, 0, r.frame.x, r.frame.y);
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  glClearColor(clearColour.r, clearColour.g, clearColour.b, clearColour.a);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void GLRenderer::endFrame() {
  Impl& r = *impl_;
  r.endPass();
  glDisable(GL_SCISSOR_TEST);
  r.fenceFrame();
  r.lastStats = r.stats;
  r.inFrame = false;
  for (GLenum e = glGetError(); e != GL_NO_ERROR; e = glGetError()) spdlog::warn("GL error 0x{:04x} in a frame", e);
}

glm::ivec2 GLRenderer::frameSize() const {
  // Fixed for the length of a frame; between frames, whatever the window is now.
  return impl_->inFrame ? impl_->frame : impl_->window.drawableSize();
}

void GLRenderer::setCamera(const CameraView& camera) {
  Impl& r = *impl_;
  r.endPass();
  r.camera = camera;
  r.eye = glm::vec3(glm::inverse(camera.view)[3]);
  r.pass = Impl::Pass::Camera;
}

void GLRenderer::setLight(const DirectionalLight& light) { impl_->light = light; }
void GLRenderer::setFog(const std::optional<Fog>& fog) { impl_->fog = fog; }
void GLRenderer::setSky(const std::optional<Sky>& sky) { impl_->sky = sky; }

void GLRenderer::drawMesh(MeshId mesh, const glm::mat4& world, const Material& material) {
  Impl& r = *impl_;
  if (r.pass != Impl::Pass::Camera) return;
  if (!r.meshes.get(mesh) || (material.texture && !r.textures.get(*material.texture))) {
    r.stale("a mesh draw");
    return;
  }
  const GpuMesh& m = *r.meshes.get(mesh);
  const glm::vec3 d = glm::vec3(world[3]) - r.eye;
  const glm::vec3 centre = glm::vec3(world * glm::vec4(m.centre, 1.0f));
  const float farSide = glm::distance(centre, r.eye) + m.radius * largestScale(world);
  const PendingMesh p{mesh, r.textureOf(material.texture, r.whiteTexture), world, material, glm::dot(d, d), farSide};
  (material.alphaBlend ? r.seeThrough : r.opaque).push_back(p);
  ++r.stats.meshes;
}

void GLRenderer::drawParticles(std::span<const Particle> particles, const ParticleStyle& style) {
  Impl& r = *impl_;
  if (r.pass != Impl::Pass::Camera || particles.empty()) return;
  const GLuint tex = r.textureOf(style.texture, r.softTexture);
  if (!tex) {
    r.stale("a particle draw");
    return;
  }
  const glm::vec3 right(r.camera.view[0][0], r.camera.view[1][0], r.camera.view[2][0]);
  const glm::vec3 up(r.camera.view[0][1], r.camera.view[1][1], r.camera.view[2][1]);
  const std::size_t first = r.spriteVertices.size();
  r.spriteVertices.reserve(first + particles.size() * 6);
  for (const Particle& p : particles) {
    const float h = p.size * 0.5f, c = std::cos(p.rotation) * h, s = std::sin(p.rotation) * h;
    const glm::vec3 ax = right * c + up * s, ay = up * c - right * s;
    const glm::u8vec4 colour = toRgba8(p.colour);
    const SpriteVertex bl{p.position - ax - ay, {0, 0}, colour}, br{p.position + ax - ay, {1, 0}, colour},
        tr{p.position + ax + ay, {1, 1}, colour}, tl{p.position - ax + ay, {0, 1}, colour};
    r.spriteVertices.insert(r.spriteVertices.end(), {bl, br, tr, bl, tr, tl});
  }
  r.spriteDraws.push_back({first, r.spriteVertices.size() - first, tex, style.blend});
}

void GLRenderer::drawBlobShadow(const BlobShadow& shadow) {
  Impl& r = *impl_;
  if (r.pass != Impl::Pass::Camera) return;
  const float c = std::cos(shadow.yaw), s = std::sin(shadow.yaw);
  const glm::vec3 ax = glm::vec3(c, 0.0f, -s) * (shadow.size.x * 0.5f);
  const glm::vec3 az = glm::vec3(s, 0.0f, c) * (shadow.size.y * 0.5f);
  const glm::vec3 o = shadow.centre + glm::vec3(0.0f, 0.01f, 0.0f);
  const glm::u8vec4 colour = toRgba8(Colour(0.0f, 0.0f, 0.0f, shadow.opacity));
  const SpriteVertex a{o - ax + az, {0, 0}, colour}, b{o + ax + az, {1, 0}, colour}, d{o + ax - az, {1, 1}, colour},
      e{o - ax - az, {0, 1}, colour};
  r.shadowVertices.insert(r.shadowVertices.end(), {a, b, d, a, d, e});
}

void GLRenderer::beginUi(const std::optional<Rect>& viewport) {
  Impl& r = *impl_;
  r.endPass();
  const glm::ivec2 f = frameSize();
  r.uiViewport = viewport.value_or(Rect{0.0f, 0.0f, float(f.x), float(f.y)});
  r.clips.clear();
  r.uiTurn.reset();
  r.pass = Impl::Pass::Ui;
}

void GLRenderer::drawQuad(const Rect& rect, Colour colour, std::optional<TextureId> texture, const Rect& uvRect) {
  Impl& r = *impl_;
  if (r.pass != Impl::Pass::Ui) return;
  const GLuint tex = r.textureOf(texture, r.whiteTexture);
  if (!tex) return r.stale("a UI quad");
  // Without a picture the white texture would only multiply by one: plain colour is cheaper.
  if (texture) r.useBatch(UiKind::Picture, tex);
  else r.useBatch(UiKind::Flat);
  const glm::u8vec4 c = toRgba8(colour);
  const glm::vec4 zero(0.0f);
  const auto v = [&](float x, float y, float u, float w) { return UiVertex{{x, y}, {u, w}, c, c, zero, zero}; };
  r.addQuad(v(rect.left(), rect.bottom(), uvRect.left(), uvRect.bottom()),
            v(rect.right(), rect.bottom(), uvRect.right(), uvRect.bottom()),
            v(rect.right(), rect.top(), uvRect.right(), uvRect.top()),
            v(rect.left(), rect.top(), uvRect.left(), uvRect.top()));
  ++r.stats.uiItems;
}

void GLRenderer::drawFilledImage(const Rect& rect, Colour colour, std::optional<TextureId> texture,
                                 const ImageFill& fill) {
  Impl& r = *impl_;
  if (r.pass != Impl::Pass::Ui) return;
  const GLuint tex = r.textureOf(texture, r.whiteTexture);
  if (!tex) return r.stale("a filled image");
  const std::vector<glm::vec2> tris = fillTriangles(fill);
  if (tris.empty()) return;
  if (texture) r.useBatch(UiKind::Picture, tex);
  else r.useBatch(UiKind::Flat);
  const glm::u8vec4 c = toRgba8(colour);
  for (glm::vec2 t : tris)
    r.addVertex(UiVertex{rect.centre() + (t - 0.5f) * rect.size(), t, c, c, glm::vec4(0.0f), glm::vec4(0.0f)});
  ++r.stats.uiItems;
}

void GLRenderer::drawPanel(const Rect& rect, const PanelStyle& style) {
  Impl& r = *impl_;
  if (r.pass != Impl::Pass::Ui || rect.empty()) return;
  const float radius = std::clamp(style.cornerRadius, 0.0f, std::min(rect.width, rect.height) * 0.5f);
  r.useBatch(UiKind::RoundedRect);
  if (style.shadow) r.addShadow(rect, radius, style);
  r.addPanel(rect, radius, style);
  ++r.stats.uiItems;
}

void GLRenderer::drawText(std::string_view utf8, const Rect& box, const TextStyle& style) {
  Impl& r = *impl_;
  if (r.pass != Impl::Pass::Ui || utf8.empty() || style.size <= 0.0f) return;
  const TextLayout layout(*r.font, utf8, box, style);
  r.useBatch(UiKind::Text);
  const float perPixel = r.font->fieldPerPixel(style.size);
  if (style.shadow) {
    const TextShadow& s = *style.shadow;
    const float soft = std::max(std::min(s.softness, r.font->maxOutline(style.size)) * perPixel, perPixel * 0.5f);
    r.addGlyphs(layout, style.size, r.screenOffset(s.offset), s.colour, s.colour, 0.5f, soft);
  }
  const float outline = std::clamp(style.outlineWidth, 0.0f, r.font->maxOutline(style.size));
  const bool outlined = outline > 0.0f;
  r.addGlyphs(layout, style.size, glm::vec2(0.0f), style.colour, outlined ? style.outlineColour : style.colour,
              outlined ? 0.5f - outline * perPixel : 0.5f, 0.0f);
  ++r.stats.uiItems;
}

void GLRenderer::pushClip(const Rect& rect) {
  Impl& r = *impl_;
  if (r.pass != Impl::Pass::Ui) return;
  r.closeUiBatch();
  r.clips.push_back(r.clips.empty() ? rect : intersect(r.clips.back(), rect));
}

void GLRenderer::popClip() {
  Impl& r = *impl_;
  if (r.pass != Impl::Pass::Ui || r.clips.empty()) return;
  r.closeUiBatch();
  r.clips.pop_back();
}

void GLRenderer::setUiTurn(const std::optional<UiTurn>& turn) {
  // A turn of a whole number of rounds (or none) draws the upright picture.
  const bool upright = !turn || std::fmod(turn->degrees, 360.0f) == 0.0f;
  impl_->uiTurn = upright ? std::nullopt : turn;
}

Image GLRenderer::captureFrame() {
  const glm::ivec2 size = impl_->frame.x > 0 ? impl_->frame : frameSize();  // the frame just drawn
  if (size.x <= 0 || size.y <= 0) return Image();
  std::vector<std::uint8_t> pixels(std::size_t(size.x) * std::size_t(size.y) * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  // GL reads the bottom row first.
  return Image(size.x, size.y, std::move(pixels)).flippedVertically();
}

RenderStats GLRenderer::lastFrameStats() const { return impl_->lastStats; }

}  // namespace furrow
