/*
 * Turns JSON model descriptions into meshes that a library can build on demand. registerModelFiles
 * reads the files, parseModelDesc checks each one by itself, and ModelSet::resolve then checks
 * them against each other and drops those that cannot be built. Only the survivors get a builder
 * in the library, and their anchors go into a table shared by the whole process and guarded by a
 * mutex. ModelSet::build relies on resolve having run, since it skips bad references without a
 * message.
 */
#include "engine/render/ModelFiles.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <functional>
#include <limits>
#include <mutex>
#include <set>
#include <sstream>
#include <tuple>

#include <fmt/format.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/JsonReader.h"
#include "engine/core/Transform.h"
#include "engine/platform/Log.h"
#include "engine/render/ModelLibrary.h"
#include "engine/render/Primitives.h"

namespace furrow {

namespace {

using Json = nlohmann::json;

constexpr std::string_view kShapes[] = {"box", "cube", "cylinder", "cone", "sphere",
                                        "capsule", "plane", "quad", "torus"};
constexpr int kMinSegments = 3;
constexpr int kMaxSegments = 64;
constexpr int kMaxRepeat = 256;
// What one model may cost once nested models and repeats are multiplied out
// (docs/models.md). The largest shipped model stays far below both; nested
// repeats could otherwise ask for millions of shapes from a few lines.
constexpr std::uint64_t kMaxCopies = 10000;     // shapes placed, all nesting included
constexpr std::uint64_t kMaxVertices = 500000;   // vertices of the built mesh

bool knownShape(std::string_view s) { return std::find(std::begin(kShapes), std::end(kShapes), s) != std::end(kShapes); }

// Collects the problems of one file.
struct Reporter {
  const std::string& file;
  std::vector<ModelFileError>& errors;
  // The errors list may already hold problems from other files, so its size cannot tell whether
  // this file is good; this flag can.
  bool failed = false;

  void operator()(int part, std::string message) {
    errors.push_back(ModelFileError{file, part, std::move(message)});
    failed = true;
  }
};

std::optional<glm::vec3> readVec3(const Json& j) {
  if (!j.is_array() || j.size() != 3) return std::nullopt;
  glm::vec3 v(0.0f);
  for (int i = 0; i < 3; ++i) {
    if (!j[i].is_number()) return std::nullopt;
    const double d = j[i].get<double>();
    // Checked while still a double, because converting a value outside float's range is undefined.
    // A coordinate of 1e39 is refused here.
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) return std::nullopt;
    v[i] = static_cast<float>(d);
  }
  return v;
}

// A whole number within lo..hi; unsigned JSON numbers past the signed range
// are out of it too (18446744073709551615 must not read as -1).
std::optional<int> intIn(const Json& j, int lo, int hi) {
  if (j.is_number_unsigned()) {
    const auto v = j.get<std::uint64_t>();
    // Compared as unsigned before narrowing, so a huge value cannot wrap into the range. This
    // needs hi to be zero or more, as it is for the callers here.
    if (v > static_cast<std::uint64_t>(hi)) return std::nullopt;
    return static_cast<int>(v) >= lo ? std::optional<int>(static_cast<int>(v)) : std::nullopt;
  }
  if (!j.is_number_integer()) return std::nullopt;
  const auto v = j.get<std::int64_t>();
  if (v < lo || v > hi) return std::nullopt;
  return static_cast<int>(v);
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::optional<Colour> readColour(const Json& j) {
  if (!j.is_string()) return std::nullopt;
  const std::string& s = j.get_ref<const std::string&>();
  if (s.size() != 7 || s[0] != '#') return std::nullopt;
  std::uint32_t rgb = 0;
  for (std::size_t i = 1; i < 7; ++i) {
    const int d = hexDigit(s[i]);
    if (d < 0) return std::nullopt;
    // Each digit shifts the earlier ones up by four bits: after the "c0" of "#c0392b" the value is
    // 12 * 16 + 0 = 192.
    rgb = rgb * 16u + std::uint32_t(d);
  }
  return colourFromHex(rgb);
}

// Fills one part and carries on after most problems, so that a single run reports them all. A
// field with a bad value keeps its default, and the part may be left half filled; parseModelDesc
// discards the whole description once anything has been reported.
void readPart(const Json& j, int index, ModelPartDesc& part, Reporter& report) {
  if (!j.is_object()) {
    report(index, "a part must be an object");
    return;
  }
  const bool hasShape = j.contains("shape"), hasModel = j.contains("model");
  // Equal means both keys or neither. There is no return here, so the remaining keys are still
  // checked.
  if (hasShape == hasModel) {
    report(index, "a part needs exactly one of \"shape\" or \"model\"");
  }
  auto vec3Field = [&](const char* key, glm::vec3& out) {
    if (!j.contains(key)) return;
    if (auto v = readVec3(j[key])) out = *v;
    else report(index, fmt::format("\"{}\" must be an array of three numbers", key));
  };
  for (const auto& [key, value] : j.items()) {
    if (key == "shape") {
      if (!value.is_string()) report(index, "\"shape\" must be a string");
      else if (!knownShape(value.get_ref<const std::string&>()))
        report(index, fmt::format("unknown shape \"{}\"", value.get_ref<const std::string&>()));
      else part.shape = value.get<std::string>();
    } else if (key == "model") {
      if (!value.is_string() || value.get_ref<const std::string&>().empty())
        report(index, "\"model\" must be a model name");
      else part.model = value.get<std::string>();
    } else if (key == "size") {
      vec3Field("size", part.size);
      // Zero is accepted. If the array itself was unreadable, size still holds its default of 1,
      // so no second message follows.
      if (part.size.x < 0.0f || part.size.y < 0.0f || part.size.z < 0.0f) report(index, "\"size\" must not be negative");
    } else if (key == "segments") {
      // A number written as 16.0 is a floating-point value in JSON terms and is refused here,
      // while 65 passes this test and gets the range message instead.
      if (!value.is_number_integer()) report(index, "\"segments\" must be a whole number");
      else if (auto n = intIn(value, kMinSegments, kMaxSegments)) part.segments = *n;
      else report(index, fmt::format("\"segments\" must be {}..{}", kMinSegments, kMaxSegments));
    } else if (key == "position") {
      vec3Field("position", part.position);
    } else if (key == "rotation") {
      vec3Field("rotation", part.rotation);
    } else if (key == "scale") {
      vec3Field("scale", part.scale);
      // A zero component would flatten the part and leave a matrix with no inverse, which
      // MeshData::append needs for the normals. Negative components are allowed; append reverses
      // the winding when the result is a mirror image.
      if (part.scale.x == 0.0f || part.scale.y == 0.0f || part.scale.z == 0.0f)
        report(index, "\"scale\" must not have a 0 component");
    } else if (key == "colour") {
      if (auto c = readColour(value)) part.colour = *c;
      else report(index, "\"colour\" must be a string \"#rrggbb\"");
    } else if (key == "mirror") {
      if (!value.is_boolean()) report(index, "\"mirror\" must be true or false");
      else part.mirror = value.get<bool>();
    } else if (key == "repeat") {
      if (!value.is_object() || !value.contains("count")) {
        report(index, "\"repeat\" must be an object with a \"count\"");
        continue;
      }
      for (const auto& [rkey, rvalue] : value.items()) {
        if (rkey == "count") {
          if (auto n = intIn(rvalue, 1, kMaxRepeat)) part.repeatCount = *n;
          else report(index, fmt::format("\"repeat\" \"count\" must be a whole number 1..{}", kMaxRepeat));
        } else if (rkey == "offset" || rkey == "turn" || rkey == "spin") {
          auto v = readVec3(rvalue);
          if (!v) report(index, fmt::format("\"repeat\" \"{}\" must be an array of three numbers", rkey));
          else (rkey == "offset" ? part.repeatOffset : rkey == "turn" ? part.repeatTurn : part.repeatSpin) = *v;
        } else {
          report(index, fmt::format("unknown key \"{}\" in \"repeat\"", rkey));
        }
      }
    } else if (key == "name") {
      if (!value.is_string()) report(index, "\"name\" must be a string");
    } else {
      report(index, fmt::format("unknown key \"{}\"", key));
    }
  }
}

glm::mat4 placement(glm::vec3 position, glm::vec3 eulerDegrees, glm::vec3 scale) {
  // Read from right to left: scale first, then rotate, then move, so that the position is neither
  // scaled nor turned.
  return glm::translate(glm::mat4(1.0f), position) * glm::mat4_cast(Transform::fromEuler(eulerDegrees)) *
         glm::scale(glm::mat4(1.0f), scale);
}

// Every copy a part stands for: repeats, each with its mirror image.
template <typename F>
void forEachCopy(const ModelPartDesc& p, F&& f) {
  const glm::mat4 mirrorX = glm::scale(glm::mat4(1.0f), glm::vec3(-1.0f, 1.0f, 1.0f));
  const glm::mat4 turnScale = glm::mat4_cast(Transform::fromEuler(p.rotation)) * glm::scale(glm::mat4(1.0f), p.scale);
  for (int i = 0; i < p.repeatCount; ++i) {
    const float k = float(i);
    // Scale, rotation and spin act before the move to position, so a copy spins about its own
    // place. The repeat's turn and offset come after it and act about the model's origin. With
    // position x = -2, offset 0.5 and spin 40 about Y, copy 8 has spun 320 degrees and stands at x
    // = -2 + 8 * 0.5 = 2.
    const glm::mat4 own = glm::translate(glm::mat4(1.0f), p.position) *
                          glm::mat4_cast(Transform::fromEuler(p.repeatSpin * k)) * turnScale;
    const glm::mat4 copy = placement(p.repeatOffset * k, p.repeatTurn * k, glm::vec3(1.0f)) * own;
    f(copy);
    // The reflection is applied last, so it mirrors the copy where it finally stands, repeat
    // offset included. Every repeat yields its own pair, which refuseTooCostly counts as a factor
    // of two.
    if (p.mirror) f(mirrorX * copy);
  }
}

// Shape and vertex counts, saturating well below overflow: nested repeats
// multiply, and a hostile file could otherwise wrap a count back to small.
struct Cost {
  std::uint64_t copies = 0;
  std::uint64_t vertices = 0;
};
// Two values at this ceiling add up to 2^63, which still fits in 64 bits, so plusSaturating can
// add first and cap afterwards.
constexpr std::uint64_t kCostCeiling = std::uint64_t(1) << 62;
std::uint64_t timesSaturating(std::uint64_t a, std::uint64_t b) {
  if (a == 0 || b == 0) return 0;
  // Dividing the ceiling tests for overflow without doing the multiplication that might wrap. The
  // zero check above also keeps this division valid.
  return a > kCostCeiling / b ? kCostCeiling : a * b;
}
std::uint64_t plusSaturating(std::uint64_t a, std::uint64_t b) { return std::min(a + b, kCostCeiling); }

std::mutex& anchorMutex() {
  static std::mutex m;
  return m;
}
// Maps model name to anchor name to point. Callers hold anchorMutex while they use the returned
// reference.
std::map<std::string, std::map<std::string, glm::vec3, std::less<>>, std::less<>>& anchorTable() {
  static std::map<std::string, std::map<std::string, glm::vec3, std::less<>>, std::less<>> table;
  return table;
}

}  // namespace

std::string ModelFileError::text() const {
  if (part >= 0) return fmt::format("{} part {}: {}", file, part, message);
  return fmt::format("{}: {}", file, message);
}

std::optional<ModelDesc> parseModelDesc(std::string name, std::string_view jsonText, std::string file,
                                        std::vector<ModelFileError>& errors) {
  ModelDesc desc;
  desc.name = std::move(name);
  desc.file = std::move(file);
  // The reporter keeps a reference to desc.file, so the file label has to be moved into desc
  // before this.
  Reporter report{desc.file, errors};
  auto parsed = JsonReader::parse(jsonText);
  if (auto* error = std::get_if<std::string>(&parsed)) {
    report(-1, fmt::format("not valid JSON: {}", *error));
    return std::nullopt;
  }
  const Json root = std::move(std::get<Json>(parsed));
  if (!root.is_object()) {
    report(-1, "the file must hold an object with \"parts\"");
    return std::nullopt;
  }
  for (const auto& [key, value] : root.items()) {
    if (key == "parts") {
      if (!value.is_array()) {
        report(-1, "\"parts\" must be an array");
        continue;
      }
      // Sized up front so that each part starts from its defaults and its index matches the part
      // number in messages.
      desc.parts.resize(value.size());
      for (std::size_t i = 0; i < value.size(); ++i) readPart(value[i], int(i), desc.parts[i], report);
    } else if (key == "anchors") {
      if (!value.is_object()) {
        report(-1, "\"anchors\" must be an object of name: [x, y, z]");
        continue;
      }
      for (const auto& [anchor, point] : value.items()) {
        if (auto v = readVec3(point)) desc.anchors[anchor] = *v;
        else report(-1, fmt::format("anchor \"{}\" must be an array of three numbers", anchor));
      }
    } else if (key == "name" || key == "about") {
      if (!value.is_string()) report(-1, fmt::format("\"{}\" must be a string", key));
    } else {
      report(-1, fmt::format("unknown key \"{}\"", key));
    }
  }
  if (!root.contains("parts")) report(-1, "no \"parts\" list");
  else if (!report.failed && desc.parts.empty()) report(-1, "\"parts\" is empty");
  if (report.failed) return std::nullopt;
  return desc;
}

// A later model of the same name replaces the earlier one.
void ModelSet::add(ModelDesc desc) {
  std::string name = desc.name;
  models_[std::move(name)] = std::move(desc);
}

std::vector<ModelFileError> ModelSet::resolve() {
  std::vector<ModelFileError> errors;
  // Depth-first walk: 0 unseen, 1 on the current path, 2 good, 3 refused.
  std::map<std::string, int, std::less<>> state;
  // Returns whether the named model can be kept, visiting the models it uses first. It goes on
  // after a bad reference, so each offending part gets its own message.
  std::function<bool(const std::string&)> visit = [&](const std::string& name) -> bool {
    int& s = state[name];
    if (s == 2) return true;
    if (s == 3) return false;
    if (s == 1) return false;  // the caller reports the cycle
    s = 1;
    const ModelDesc& desc = models_.at(name);
    bool good = true;
    for (std::size_t i = 0; i < desc.parts.size(); ++i) {
      const std::string& ref = desc.parts[i].model;
      if (ref.empty()) continue;
      if (!models_.contains(ref)) {
        errors.push_back({desc.file, int(i), fmt::format("uses model \"{}\", which is missing or was refused", ref)});
        good = false;
        continue;
      }
      const auto it = state.find(ref);
      // Finding the target on the current path closes a cycle, and a model that names itself is
      // caught the same way. If a uses b and b uses a, visiting a leads to b, which reports the
      // cycle and is refused; a then reports that b was refused, and both go.
      if (it != state.end() && it->second == 1) {
        errors.push_back({desc.file, int(i), fmt::format("uses model \"{}\", which leads back to \"{}\" (a cycle)",
                                                         ref, name)});
        good = false;
        continue;
      }
      if (!visit(ref)) {
        errors.push_back({desc.file, int(i), fmt::format("uses model \"{}\", which was refused", ref)});
        good = false;
      }
    }
    state[name] = good ? 2 : 3;
    return good;
  };
  std::vector<std::string> all = names();
  for (const std::string& n : all) visit(n);
  // Erasing waits until every walk is done: visit holds references into models_, and an early
  // removal would make a refused model look like a missing one.
  for (const auto& [n, s] : state)
    if (s == 3) models_.erase(n);
  refuseTooCostly(errors);
  return errors;
}

// Adds up what each remaining model would place, without building the nested meshes. Results are
// kept per model, so one that is reached along many paths is counted once and then reused;
// otherwise the work could double with each level of nesting.
void ModelSet::refuseTooCostly(std::vector<ModelFileError>& errors) {
  std::map<std::string, Cost, std::less<>> costs;
  // The vertex count of a shape is found by building it, so it is remembered for each combination
  // of shape, segments and size.
  std::map<std::tuple<std::string, int, float, float, float>, std::uint64_t> shapeVertices;
  // Cycles and missing models are gone by now, so this walk ends.
  std::function<Cost(const ModelDesc&)> cost = [&](const ModelDesc& desc) -> Cost {
    if (auto it = costs.find(desc.name); it != costs.end()) return it->second;
    Cost total;
    for (const ModelPartDesc& p : desc.parts) {
      const std::uint64_t copies = std::uint64_t(p.repeatCount) * (p.mirror ? 2u : 1u);
      Cost one{1, 0};
      if (!p.shape.empty()) {
        auto key = std::make_tuple(p.shape, p.segments, p.size.x, p.size.y, p.size.z);
        auto found = shapeVertices.find(key);
        if (found == shapeVertices.end()) {
          auto mesh = primitives::shape(p.shape, p.size, p.segments);
          found = shapeVertices.emplace(key, mesh ? mesh->vertices.size() : 0).first;
        }
        one.vertices = found->second;
      } else if (const ModelDesc* nested = find(p.model)) {
        one = cost(*nested);
      }
      // A part repeated 100 times with mirror stands for 200 copies; if it uses a model of 50
      // shapes, it adds 200 * 50 = 10000. That alone just passes, as the limits are inclusive.
      total.copies = plusSaturating(total.copies, timesSaturating(copies, one.copies));
      total.vertices = plusSaturating(total.vertices, timesSaturating(copies, one.vertices));
    }
    return costs.emplace(desc.name, total).first->second;
  };
  // Names are gathered first because erasing inside the loop would invalidate its iterator. Parsed
  // parts have a repeat count of at least 1, so a model costs no less than any model it uses;
  // users of a refused model are therefore refused here too, and no reference is left dangling.
  std::vector<std::string> refused;
  for (const auto& [name, desc] : models_) {
    const Cost c = cost(desc);
    if (c.copies <= kMaxCopies && c.vertices <= kMaxVertices) continue;
    const auto shown = [](std::uint64_t n) { return n >= kCostCeiling ? std::string("too many to count") : fmt::format("{}", n); };
    errors.push_back({desc.file, -1,
                      fmt::format("too big to build: {} shapes and {} vertices with its nested models and repeats "
                                  "(a model may have at most {} shapes and {} vertices)",
                                  shown(c.copies), shown(c.vertices), kMaxCopies, kMaxVertices)});
    refused.push_back(name);
  }
  for (const std::string& name : refused) models_.erase(name);
}

bool ModelSet::contains(std::string_view name) const { return models_.find(name) != models_.end(); }

// The pointer refers into the set and is valid until that model is erased. The map's transparent
// comparison lets a string_view be looked up without making a string.
const ModelDesc* ModelSet::find(std::string_view name) const {
  auto it = models_.find(name);
  return it == models_.end() ? nullptr : &it->second;
}

std::vector<std::string> ModelSet::names() const {
  std::vector<std::string> out;
  out.reserve(models_.size());
  for (const auto& [n, d] : models_) out.push_back(n);
  return out;
}

MeshData ModelSet::build(std::string_view name) const {
  // Each nested model is built once per call, however often it is placed.
  std::map<std::string, MeshData, std::less<>> built;
  std::set<std::string, std::less<>> building;
  std::function<const MeshData&(std::string_view)> make = [&](std::string_view n) -> const MeshData& {
    static const MeshData empty;
    if (auto it = built.find(n); it != built.end()) return it->second;
    const ModelDesc* desc = find(n);
    if (!desc || building.contains(n)) return empty;  // resolve() keeps both from happening
    building.emplace(n);
    MeshData mesh;
    for (const ModelPartDesc& p : desc->parts) {
      std::optional<MeshData> own;
      const MeshData* source = nullptr;
      if (!p.shape.empty()) {
        own = primitives::shape(p.shape, p.size, p.segments);
        source = own ? &*own : nullptr;
      } else {
        // A nested model arrives as a finished mesh in its own space and is then placed like a
        // shape. Its vertices already carry its own colours, so tints multiply down through the
        // levels.
        source = &make(p.model);
      }
      if (!source) continue;
      forEachCopy(p, [&](const glm::mat4& m) { mesh.append(*source, m, p.colour); });
    }
    building.erase(building.find(n));
    return built.emplace(std::string(n), std::move(mesh)).first->second;
  };
  // Returned by value, so the mesh is copied out before the local map is destroyed.
  return make(name);
}

ModelFilesResult registerModelFiles(const std::filesystem::path& assetDir, ModelLibrary& library) {
  namespace fs = std::filesystem;
  ModelFilesResult result;
  auto set = std::make_shared<ModelSet>();
  const fs::path dir = assetDir / "models";
  std::error_code ec;
  std::vector<fs::path> files;
  // The error_code forms report failure through ec instead of throwing. An unlistable directory
  // ends the loop with one error, and files found before that are still loaded.
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
    if (it->path().extension() == ".json") files.push_back(it->path());
  if (ec) result.errors.push_back({dir.string(), -1, fmt::format("cannot list model files: {}", ec.message())});
  // Directory order is unspecified; sorting makes the order of messages repeatable.
  std::sort(files.begin(), files.end());

  for (const fs::path& path : files) {
    const std::string label = (fs::path("models") / path.filename()).string();
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    if (in.is_open()) text << in.rdbuf();
    if (!in.is_open() || in.bad()) {
      result.errors.push_back({label, -1, "cannot read the file"});
      continue;
    }
    if (auto desc = parseModelDesc(path.stem().string(), text.str(), label, result.errors)) set->add(std::move(*desc));
  }
  // Has to wait until every file has been added, since a model may use one whose name sorts later.
  for (ModelFileError& e : set->resolve()) result.errors.push_back(std::move(e));

  result.registered = set->names();
  {
    std::lock_guard lock(anchorMutex());
    // Runs after resolve, so refused models add no anchors. Registering a name again replaces all
    // its anchors, while other names keep theirs.
    for (const std::string& name : result.registered) anchorTable()[name] = set->find(name)->anchors;
  }
  std::shared_ptr<const ModelSet> shared = set;
  for (const std::string& name : result.registered)
    library.add(name, [shared, name] { return shared->build(name); });
  for (const ModelFileError& e : result.errors) logError("model files: {}", e.text());
  if (!result.registered.empty() || !result.errors.empty())
    logInfo("model files: {} models from {} ({} problems)", result.registered.size(), dir.string(),
            result.errors.size());
  return result;
}

ModelFilesResult registerModelFiles(const std::filesystem::path& assetDir) {
  return registerModelFiles(assetDir, ModelLibrary::global());
}

// The point is copied out while the lock is held, so no reference into the shared table escapes to
// the caller.
std::optional<glm::vec3> modelAnchor(std::string_view model, std::string_view anchor) {
  std::lock_guard lock(anchorMutex());
  auto m = anchorTable().find(model);
  if (m == anchorTable().end()) return std::nullopt;
  auto a = m->second.find(anchor);
  if (a == m->second.end()) return std::nullopt;
  return a->second;
}

}  // namespace furrow
