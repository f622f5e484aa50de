#pragma once
#include <string>

#include "engine/render/Window.h"

// The renderer's shader programs as one GLSL source each that compiles both as
// GLSL 3.30 core (desktop) and GLSL ES 3.00 (phones): only the version line
// and the default precision differ. Keep the bodies to the common subset: no
// implicit int-to-float conversions (write 1.0, not 1), no `half`.
namespace furrow::glsl {

enum class Stage { Vertex, Fragment };

// The version and precision lines for `api`, then `defines` (lines such as
// "#define TEXTURED\n" that pick a variant of the body), then `body`.
std::string withHeader(GraphicsApi api, Stage stage, const char* body, const std::string& defines = {});

// Variants are separate programs, not uniform branches: llvmpipe (and many
// phone GPUs) pay for both sides of an `if` on every pixel, and on a
// fill-rate bound renderer each texture fetch or fog term left out of a pixel
// that does not need it is frame time saved.
inline constexpr const char* kDefineTextured = "#define TEXTURED\n";  // mesh: sample the material's texture
inline constexpr const char* kDefineFog = "#define FOG\n";            // mesh, sprite: blend into the fog colour
inline constexpr const char* kDefineUiPicture = "#define UI_PICTURE\n";
inline constexpr const char* kDefineUiPanel = "#define UI_PANEL\n";
inline constexpr const char* kDefineUiText = "#define UI_TEXT\n";
inline constexpr const char* kDefineUiFlat = "#define UI_FLAT\n";

// Lit meshes: world matrix, vertex colour x material colour (x texture when
// TEXTURED), half wrapped sun light, sky/ground ambient (and fog when FOG).
extern const char* const kMeshVertex;
extern const char* const kMeshFragment;
// The sky gradient and sun disc on a triangle covering the viewport at the
// far plane.
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
// Camera-facing sprites and blob shadows, built on the CPU in world space
// (fog when FOG).
extern const char* const kSpriteVertex;
extern const char* const kSpriteFragment;
// The UI: one vertex layout for every draw, four fragment variants:
// UI_PICTURE textured quads, UI_PANEL rounded panels (signed distance with
// outline and soft shadow), UI_TEXT distance-field text, UI_FLAT plain colour
// (untextured quads and the insides of panels, where the distance is moot).
extern const char* const kUiVertex;
extern const char* const kUiFragment;

}  // namespace furrow::glsl
