#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/mat4x4.hpp>

#include "engine/render/CameraView.h"
#include "engine/render/Colour.h"
#include "engine/render/Environment.h"
#include "engine/render/Handles.h"
#include "engine/render/ImageFill.h"
#include "engine/render/Material.h"
#include "engine/render/PanelStyle.h"
#include "engine/render/Rect.h"
#include "engine/render/TextStyle.h"
#include "engine/render/UiTurn.h"

namespace furrow {

// Everything one frame submitted to a NullRenderer, for tests that check what
// a player would have seen. UI rectangles are in the coordinates of their UI
// pass; `clip` is the clip rectangle in force (none when unclipped).
struct FrameRecord {
  struct MeshDraw {
    MeshId mesh;
    glm::mat4 world;
    Material material;
    int camera;  // index into cameras
  };
  enum class QuadKind { Quad, FilledImage, Panel };
  struct QuadDraw {
    QuadKind kind;
    Rect rect;
    Colour colour;
    std::optional<TextureId> texture;
    std::optional<ImageFill> fill;  // filled images only
    std::optional<Rect> clip;
    int uiPass;
    std::optional<UiTurn> turn;  // none: drawn upright
  };
  struct TextDraw {
    std::string text;
    Rect box;
    TextStyle style;
    std::optional<Rect> clip;
    int uiPass;
    std::optional<UiTurn> turn;  // none: drawn upright
  };

  std::vector<CameraView> cameras;
  // The light, fog and sky last set in the frame.
  DirectionalLight light;
  std::optional<Fog> fog;
  std::optional<Sky> sky;
  std::vector<MeshDraw> meshes;
  std::size_t particles = 0;      // sprites over all particle draws
  std::size_t particleDraws = 0;
  std::size_t blobShadows = 0;
  std::vector<std::optional<Rect>> uiPasses;  // viewport of each UI pass, none for the whole frame
  std::vector<QuadDraw> quads;
  std::vector<TextDraw> texts;

  // The first text drawn with exactly this content, if any.
  const TextDraw* findText(std::string_view text) const {
    for (const TextDraw& t : texts)
      if (t.text == text) return &t;
    return nullptr;
  }
};

}  // namespace furrow
