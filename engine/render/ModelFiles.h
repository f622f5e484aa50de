#pragma once
// Composed models as data: one JSON file per model under <assets>/models/,
// named after the file (models/barn.json is the model "barn"). A model is a
// list of parts, each a built-in shape or another model, placed, turned,
// scaled and coloured. Comments are allowed.
//
//   { "parts": [
//       { "shape": "box", "size": [2, 1, 3], "segments": 16, "position": [0, 0.5, 0],
//         "rotation": [0, 45, 0], "scale": [1, 1, 1], "colour": "#c0392b" },
//       { "model": "wheel_rear", "position": [0.8, 0.6, -1], "colour": "#ffffff", "mirror": true },
//       { "shape": "box", "size": [0.1, 1, 0.1], "position": [-2, 0.5, 0],
//         "repeat": { "count": 9, "offset": [0.5, 0, 0], "spin": [0, 40, 0] } } ],
//     "anchors": { "hitch": [0, 0.5, -1.6] } }
//
// Per part:
//   shape     box | cube | cylinder | cone | sphere | capsule | plane | quad | torus,
//             sized as primitives::shape sizes them (size defaults to [1, 1, 1];
//             segments, 3..64, to 16)
//   model     the name of another model file instead of a shape (no cycles)
//   position  metres, default [0, 0, 0]
//   rotation  Euler degrees, applied Y, then X, then Z (as Transform does)
//   scale     default [1, 1, 1]; no component may be 0
//   colour    "#rrggbb"; multiplies the part's colours (a tint for a model)
//   mirror    true adds a second copy reflected across x = 0 (left and right)
//   repeat    count copies; copy i is turned by i x spin degrees about its own
//             position, then by i x turn degrees about the model's origin
//             (wheel bolts), then moved by i x offset (fence pickets, crop rows)
//   name      a label for the reader; ignored
// Anchors are named points in the model's space for game code (wheel mounts,
// hitches, seats). Unknown keys are errors, so a misspelt key is caught. A
// model that would build more than 10,000 shapes or 500,000 vertices with its
// nested models and repeats multiplied out is refused (docs/models.md).
//
// Space: +X right, +Y up, +Z forward; a model faces +Z, stands with its base
// on y = 0 and is centred on x = 0.
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/render/Colour.h"
#include "engine/render/MeshData.h"

namespace furrow {

class ModelLibrary;

// One problem found in model data. `part` is the index in the file's "parts"
// list, or -1 when the problem is not in one part.
struct ModelFileError {
  std::string file;
  int part = -1;
  std::string message;

  std::string text() const;  // "models/barn.json part 3: unknown shape \"boxx\""
};

struct ModelPartDesc {
  std::string shape;  // empty when the part is a model
  std::string model;  // empty when the part is a shape
  glm::vec3 size{1.0f};
  int segments = 16;
  glm::vec3 position{0.0f};
  glm::vec3 rotation{0.0f};
  glm::vec3 scale{1.0f};
  Colour colour = colours::white;
  bool mirror = false;
  int repeatCount = 1;
  glm::vec3 repeatOffset{0.0f};
  glm::vec3 repeatTurn{0.0f};
  glm::vec3 repeatSpin{0.0f};
};

struct ModelDesc {
  std::string name;
  std::string file;  // where it came from, for messages
  std::vector<ModelPartDesc> parts;
  std::map<std::string, glm::vec3, std::less<>> anchors;
};

// Reads one model's JSON text. Problems are appended to `errors` (all that
// are found, not only the first) and give nothing back.
std::optional<ModelDesc> parseModelDesc(std::string name, std::string_view jsonText, std::string file,
                                        std::vector<ModelFileError>& errors);

// Models that may refer to one another, checked as a whole and built into
// meshes. Safe to share between threads once filled.
class ModelSet {
 public:
  void add(ModelDesc desc);
  // Drops every model that refers to a model not in the set or takes part
  // in a cycle (and every model that uses one of those), and every model
  // that would build too many shapes or vertices once nesting and repeats
  // are multiplied out, with a message each.
  std::vector<ModelFileError> resolve();

  bool contains(std::string_view name) const;
  const ModelDesc* find(std::string_view name) const;
  std::vector<std::string> names() const;
  // The whole model as one mesh, nested models included; empty for an
  // unknown name. Only call after resolve().
  MeshData build(std::string_view name) const;

 private:
  void refuseTooCostly(std::vector<ModelFileError>& errors);
  std::map<std::string, ModelDesc, std::less<>> models_;
};

struct ModelFilesResult {
  std::vector<std::string> registered;  // model names, sorted
  std::vector<ModelFileError> errors;   // each also written to the engine log
};

// Reads every <assetDir>/models/*.json and adds the good ones to `library`
// (each built on first use); bad ones are logged with file and part and left
// out. Never throws for bad data. The parsed set stays available through
// modelAnchors().
ModelFilesResult registerModelFiles(const std::filesystem::path& assetDir, ModelLibrary& library);
ModelFilesResult registerModelFiles(const std::filesystem::path& assetDir);  // into ModelLibrary::global()

// A named anchor of a model registered from files (wheel mounts, hitches,
// seats), in the model's own space; nothing when either is unknown.
std::optional<glm::vec3> modelAnchor(std::string_view model, std::string_view anchor);

}  // namespace furrow
