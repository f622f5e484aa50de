#pragma once
#include <memory>
#include <string>

#include "engine/render/Renderer.h"
#include "engine/render/Window.h"

namespace furrow {

// The Renderer on OpenGL 3.3 core or OpenGL ES 3.0, whichever context the
// window made (the shaders are one source for both). Needs the window's GL
// context current on the calling thread for its whole life; destroy it before
// the window.
//
// Draws go straight into the window's back buffer: after endFrame, read it
// with captureFrame if wanted, then call Window::swapBuffers.
class GLRenderer final : public Renderer {
 public:
  // Throws std::runtime_error when a UI shader does not compile or link (the
  // message carries the driver's log) or the font cannot be read. The mesh,
  // sprite and sky programs are linked when first drawn with; one that fails
  // there is logged once and what it would draw is left out.
  explicit GLRenderer(Window& window, std::string fontPath = FURROW_FONT_FILE);
  // The same, keeping the window (and so the GL context) alive for as long
  // as the renderer: whoever lets go last, the GL objects go first.
  explicit GLRenderer(std::shared_ptr<Window> window, std::string fontPath = FURROW_FONT_FILE);
  ~GLRenderer() override;
  GLRenderer(const GLRenderer&) = delete;
  GLRenderer& operator=(const GLRenderer&) = delete;

  GraphicsApi api() const;

  MeshId createMesh(const MeshData& mesh) override;
  void destroyMesh(MeshId mesh) override;
  TextureId createTexture(const Image& image, const TextureOptions& options) override;
  void updateTexture(TextureId texture, const Image& image) override;
  void destroyTexture(TextureId texture) override;
  Font& font() override;

  void beginFrame(Colour clearColour) override;
  void endFrame() override;
  glm::ivec2 frameSize() const override;

  void setCamera(const CameraView& camera) override;
  void setLight(const DirectionalLight& light) override;
  void setFog(const std::optional<Fog>& fog) override;
  void setSky(const std::optional<Sky>& sky) override;
  void drawMesh(MeshId mesh, const glm::mat4& world, const Material& material) override;
  void drawParticles(std::span<const Particle> particles, const ParticleStyle& style) override;
  void drawBlobShadow(const BlobShadow& shadow) override;

  void beginUi(const std::optional<Rect>& viewport) override;
  void drawQuad(const Rect& rect, Colour colour, std::optional<TextureId> texture, const Rect& uvRect) override;
  void drawFilledImage(const Rect& rect, Colour colour, std::optional<TextureId> texture,
                       const ImageFill& fill) override;
  void drawPanel(const Rect& rect, const PanelStyle& style) override;
  void drawText(std::string_view utf8, const Rect& box, const TextStyle& style) override;
  void pushClip(const Rect& rect) override;
  void popClip() override;
  void setUiTurn(const std::optional<UiTurn>& turn) override;

  Image captureFrame() override;
  RenderStats lastFrameStats() const override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  std::shared_ptr<Window> keptWindow_;  // the destructor lets go of it after impl_
};

}  // namespace furrow
