#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/render/FrameRecord.h"
#include "engine/render/Renderer.h"
#include "engine/render/ResourcePool.h"

namespace furrow {

// A renderer that draws nothing and remembers what each frame submitted, for
// headless runs and tests. Handles behave as on the GPU: destroyed ones are
// refused. The font is loaded on first use of font().
class NullRenderer final : public Renderer {
 public:
  explicit NullRenderer(glm::ivec2 frameSize = {1280, 720}, std::string fontPath = FURROW_FONT_FILE);
  ~NullRenderer() override;

  // The last frame completed by endFrame (empty before the first one).
  const FrameRecord& lastFrame() const { return last_; }
  void setFrameSize(glm::ivec2 size) { frameSize_ = size; }
  bool meshExists(MeshId mesh) const { return meshes_.get(mesh) != nullptr; }
  // Vertices of a live mesh; 0 for a destroyed or unknown one.
  std::size_t meshVertices(MeshId mesh) const {
    const MeshInfo* m = meshes_.get(mesh);
    return m ? m->vertices : 0;
  }
  bool textureExists(TextureId texture) const { return textures_.get(texture) != nullptr; }
  // Draws refused this frame so far: a stale mesh or texture handle, or a 3D
  // draw outside a camera pass or a UI draw outside a UI pass.
  int rejectedDraws() const { return rejected_; }

  MeshId createMesh(const MeshData& mesh) override;
  void destroyMesh(MeshId mesh) override;
  TextureId createTexture(const Image& image, const TextureOptions& options) override;
  void updateTexture(TextureId texture, const Image& image) override;
  void destroyTexture(TextureId texture) override;
  Font& font() override;

  void beginFrame(Colour clearColour) override;
  void endFrame() override;
  glm::ivec2 frameSize() const override { return frameSize_; }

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
  void setUiTurn(const std::optional<UiTurn>& turn) override { turn_ = turn; }
  Image captureFrame() override { return Image(); }
  RenderStats lastFrameStats() const override { return stats_; }

 private:
  struct MeshInfo {
    std::size_t vertices;
  };
  struct TextureInfo {
    glm::ivec2 size;
  };
  enum class Pass { None, Camera, Ui };
  bool textureUsable(const std::optional<TextureId>& texture);
  bool inCamera();
  bool inUi();
  std::optional<Rect> currentClip() const;
  int uiPass() const { return int(current_.uiPasses.size()) - 1; }

  glm::ivec2 frameSize_;
  std::string fontPath_;
  std::unique_ptr<Font> font_;
  ResourcePool<MeshInfo, MeshTag> meshes_;
  ResourcePool<TextureInfo, TextureTag> textures_;
  FrameRecord current_;
  FrameRecord last_;
  std::vector<Rect> clips_;
  std::optional<UiTurn> turn_;
  Pass pass_ = Pass::None;
  int rejected_ = 0;
  RenderStats stats_;
};

}  // namespace furrow
