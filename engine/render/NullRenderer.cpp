/*
 * Stands in for a drawing back end by checking each submission and writing down what it accepts.
 * Resource handles live in pools that keep only sizes, so a draw can be tested for a stale handle
 * without any pixels or vertices. Between beginFrame and endFrame, setCamera and beginUi switch
 * the current pass, and draws are added to the frame record or counted as rejected. endFrame
 * derives the statistics and publishes the record as the last frame.
 */
#include "engine/render/NullRenderer.h"

#include "engine/render/Font.h"

namespace furrow {

NullRenderer::NullRenderer(glm::ivec2 frameSize, std::string fontPath)
    : frameSize_(frameSize), fontPath_(std::move(fontPath)) {}

NullRenderer::~NullRenderer() = default;

MeshId NullRenderer::createMesh(const MeshData& mesh) { return meshes_.insert(MeshInfo{mesh.vertices.size()}); }

void NullRenderer::destroyMesh(MeshId mesh) { meshes_.remove(mesh); }

TextureId NullRenderer::createTexture(const Image& image, const TextureOptions&) {
  return textures_.insert(TextureInfo{{image.width(), image.height()}});
}

// A stale handle is ignored here and does not count as a rejected draw.
void NullRenderer::updateTexture(TextureId texture, const Image& image) {
  if (TextureInfo* info = textures_.get(texture)) info->size = {image.width(), image.height()};
}

void NullRenderer::destroyTexture(TextureId texture) { textures_.remove(texture); }

Font& NullRenderer::font() {
  if (!font_) font_ = std::make_unique<Font>(fontPath_);
  return *font_;
}

// The refusal count restarts here rather than in endFrame, so it can still be read after the frame
// has ended.
void NullRenderer::beginFrame(Colour) {
  current_ = FrameRecord{};
  pass_ = Pass::None;
  clips_.clear();
  rejected_ = 0;
}

void NullRenderer::endFrame() {
  stats_ = RenderStats{};
  stats_.meshes = int(current_.meshes.size());
  stats_.uiItems = int(current_.quads.size() + current_.texts.size());
  stats_.drawCalls = stats_.meshes + stats_.uiItems + int(current_.particleDraws + current_.blobShadows);
  // The counts above must be taken before this move empties the record. With 3 meshes, 2 quads, 1
  // text, 1 particle draw and 1 blob shadow they give 3 + 3 + 2 = 8 draw calls.
  last_ = std::move(current_);
  current_ = FrameRecord{};
  pass_ = Pass::None;
}

void NullRenderer::setCamera(const CameraView& camera) {
  current_.cameras.push_back(camera);
  pass_ = Pass::Camera;
  clips_.clear();
}

bool NullRenderer::inCamera() {
  if (pass_ == Pass::Camera) return true;
  ++rejected_;
  return false;
}

bool NullRenderer::inUi() {
  if (pass_ == Pass::Ui) return true;
  ++rejected_;
  return false;
}

void NullRenderer::setLight(const DirectionalLight& light) { current_.light = light; }
void NullRenderer::setFog(const std::optional<Fog>& fog) { current_.fog = fog; }
void NullRenderer::setSky(const std::optional<Sky>& sky) { current_.sky = sky; }

// No texture at all is fine; only a handle that the pool no longer knows is refused.
bool NullRenderer::textureUsable(const std::optional<TextureId>& texture) {
  if (!texture || textures_.get(*texture)) return true;
  ++rejected_;
  return false;
}

void NullRenderer::drawMesh(MeshId mesh, const glm::mat4& world, const Material& material) {
  if (!inCamera()) return;
  if (!meshes_.get(mesh)) {
    ++rejected_;
    return;
  }
  if (!textureUsable(material.texture)) return;
  // The index names the camera this mesh was drawn under. It cannot be -1, because the camera pass
  // is entered only by setCamera, which adds a camera first.
  current_.meshes.push_back({mesh, world, material, int(current_.cameras.size()) - 1});
}

void NullRenderer::drawParticles(std::span<const Particle> particles, const ParticleStyle& style) {
  if (!inCamera() || !textureUsable(style.texture)) return;
  current_.particles += particles.size();
  ++current_.particleDraws;
}

void NullRenderer::drawBlobShadow(const BlobShadow&) {
  if (inCamera()) ++current_.blobShadows;
}

void NullRenderer::beginUi(const std::optional<Rect>& viewport) {
  current_.uiPasses.push_back(viewport);
  pass_ = Pass::Ui;
  clips_.clear();
  // A turn does not carry over from one UI pass to the next, so setUiTurn has to come after
  // beginUi.
  turn_.reset();
}

std::optional<Rect> NullRenderer::currentClip() const {
  if (clips_.empty()) return std::nullopt;
  return clips_.back();
}

void NullRenderer::drawQuad(const Rect& rect, Colour colour, std::optional<TextureId> texture, const Rect&) {
  if (!inUi() || !textureUsable(texture)) return;
  current_.quads.push_back({FrameRecord::QuadKind::Quad, rect, colour, texture, std::nullopt, currentClip(), uiPass(), turn_});
}

void NullRenderer::drawFilledImage(const Rect& rect, Colour colour, std::optional<TextureId> texture,
                                   const ImageFill& fill) {
  if (!inUi() || !textureUsable(texture)) return;
  current_.quads.push_back(
      {FrameRecord::QuadKind::FilledImage, rect, colour, texture, fill, currentClip(), uiPass(), turn_});
}

void NullRenderer::drawPanel(const Rect& rect, const PanelStyle& style) {
  if (!inUi()) return;
  current_.quads.push_back(
      {FrameRecord::QuadKind::Panel, rect, style.fill, std::nullopt, std::nullopt, currentClip(), uiPass(), turn_});
}

void NullRenderer::drawText(std::string_view utf8, const Rect& box, const TextStyle& style) {
  if (!inUi()) return;
  current_.texts.push_back({std::string(utf8), box, style, currentClip(), uiPass(), turn_});
}

void NullRenderer::pushClip(const Rect& rect) {
  // Each entry is already cut down by those below it, so the top one alone is the effective clip.
  clips_.push_back(clips_.empty() ? rect : intersect(clips_.back(), rect));
}

void NullRenderer::popClip() {
  if (!clips_.empty()) clips_.pop_back();
}

}  // namespace furrow
