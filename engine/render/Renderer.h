#pragma once
#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>

#include "engine/render/CameraView.h"
#include "engine/render/Colour.h"
#include "engine/render/Environment.h"
#include "engine/render/Handles.h"
#include "engine/render/Image.h"
#include "engine/render/ImageFill.h"
#include "engine/render/Material.h"
#include "engine/render/MeshData.h"
#include "engine/render/PanelStyle.h"
#include "engine/render/Particle.h"
#include "engine/render/Rect.h"
#include "engine/render/TextStyle.h"
#include "engine/render/TextureOptions.h"
#include "engine/render/UiTurn.h"

namespace furrow {

class Font;

// What the last finished frame cost, for the debug overlay and benchmarks.
struct RenderStats {
  int drawCalls = 0;  // GL draw calls (NullRenderer: draws recorded)
  int meshes = 0;     // drawMesh calls accepted
  int uiItems = 0;    // quads, panels, images and texts
  std::size_t triangles = 0;
};

// The low-level renderer: resources that live until destroyed, and draws
// submitted anew every frame. It knows nothing of game objects.
//
// A frame is:
//   beginFrame(clear)
//   for each camera:  setCamera(...); setLight/setFog/setSky; drawMesh/drawParticles/drawBlobShadow...
//   for each UI layer: beginUi(viewport or whole screen); drawQuad/drawPanel/drawText/pushClip...
//   endFrame()
// Passes run in the order they are begun. Inside a camera pass, opaque meshes
// are drawn near to far, then the sky, blob shadows, see-through meshes far to
// near and particles; a UI pass draws in submission order, later on top.
// Light, fog and sky hold for the whole pass they are set in and after it.
//
// UI coordinates are pixels with the origin at the bottom-left of the UI
// pass's viewport and y growing upwards.
class Renderer {
 public:
  virtual ~Renderer() = default;

  virtual MeshId createMesh(const MeshData& mesh) = 0;
  virtual void destroyMesh(MeshId mesh) = 0;
  virtual TextureId createTexture(const Image& image, const TextureOptions& options) = 0;
  // Replaces the picture (its size may change) keeping the handle and options.
  virtual void updateTexture(TextureId texture, const Image& image) = 0;
  virtual void destroyTexture(TextureId texture) = 0;
  // The UI font, for measuring and laying out text the way drawText draws it.
  virtual Font& font() = 0;

  virtual void beginFrame(Colour clearColour) = 0;
  virtual void endFrame() = 0;
  // Pixels of the surface being drawn (the window's drawable area), fixed
  // from beginFrame to endFrame.
  virtual glm::ivec2 frameSize() const = 0;

  virtual void setCamera(const CameraView& camera) = 0;
  virtual void setLight(const DirectionalLight& light) = 0;
  virtual void setFog(const std::optional<Fog>& fog) = 0;
  virtual void setSky(const std::optional<Sky>& sky) = 0;
  virtual void drawMesh(MeshId mesh, const glm::mat4& world, const Material& material) = 0;
  // Copies the particles; the span need not outlive the call.
  virtual void drawParticles(std::span<const Particle> particles, const ParticleStyle& style) = 0;
  virtual void drawBlobShadow(const BlobShadow& shadow) = 0;

  // Starts a UI layer over `viewport` (a camera's pixel rectangle) or, given
  // nothing, over the whole frame.
  virtual void beginUi(const std::optional<Rect>& viewport) = 0;
  // `uvRect` picks the part of the texture shown (Rect::unit() for all of it).
  virtual void drawQuad(const Rect& rect, Colour colour, std::optional<TextureId> texture, const Rect& uvRect) = 0;
  virtual void drawFilledImage(const Rect& rect, Colour colour, std::optional<TextureId> texture,
                               const ImageFill& fill) = 0;
  virtual void drawPanel(const Rect& rect, const PanelStyle& style) = 0;
  virtual void drawText(std::string_view utf8, const Rect& box, const TextStyle& style) = 0;
  // Clips later UI draws to `rect` within the current clip, until popClip.
  virtual void pushClip(const Rect& rect) = 0;
  virtual void popClip() = 0;
  // Turns the UI draws that follow (quads, filled images, panels, text) as
  // `turn` says, until it is set again; nothing turns them. Clips are not
  // turned, and shadows keep falling the same way on the screen. beginUi
  // starts upright.
  virtual void setUiTurn(const std::optional<UiTurn>& turn) = 0;

  // The finished frame as a picture, top row first. Call it after endFrame
  // and before the window swaps buffers. NullRenderer keeps no pixels and
  // gives an empty Image.
  virtual Image captureFrame() = 0;
  virtual RenderStats lastFrameStats() const = 0;

  // A plain untextured rectangle (shorthand for the common UI draw).
  void fillRect(const Rect& rect, Colour colour) { drawQuad(rect, colour, std::nullopt, Rect::unit()); }
};

}  // namespace furrow
