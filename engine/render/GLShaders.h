#pragma once
#include <string>

#include "engine/render/Window.h"

// The renderer's shader programs as one GLSL source each that compiles both as
// GLSL 3.30 core (desktop) and GLSL ES 3.00 (phones): only the version line
// and the default precision differ. Keep the bodies to the common subset: no
// implicit int-to-float conversions (write 1.0, not 1), no `half`.
namespace furrow::glsl {

enum class Stage { Vertex, Fragment };

// The version and precision lines for `api`, then `body`.
std::string withHeader(GraphicsApi api, Stage stage, const char* body);

// Lit meshes: world matrix, vertex colour x material colour x texture, half
// wrapped sun light, sky/ground ambient and fog.
extern const char* const kMeshVertex;
extern const char* const kMeshFragment;
// The sky gradient and sun disc on a triangle covering the viewport at the
// far plane.
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
// Camera-facing sprites and blob shadows, built on the CPU in world space.
extern const char* const kSpriteVertex;
extern const char* const kSpriteFragment;
// Every UI draw in one program: textured quads, rounded panels (signed
// distance with outline and soft shadow) and distance-field text.
extern const char* const kUiVertex;
extern const char* const kUiFragment;

}  // namespace furrow::glsl
