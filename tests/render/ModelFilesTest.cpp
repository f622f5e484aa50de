// Composed models from JSON files: what the loader accepts, what it refuses
// and says about it, and that every model the game ships loads and has a
// believable size.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

#include "engine/platform/Log.h"
#include "engine/render/ModelFiles.h"
#include "engine/render/ModelLibrary.h"
#include "engine/render/Primitives.h"

using namespace furrow;
namespace fs = std::filesystem;

namespace {

// A throwaway asset folder holding models/<name>.json for each entry.
class ModelDir {
 public:
  // Writes the files straight away, so the folder is complete before the loader sees it. The map
  // key becomes the model name: an entry "peg" ends up as models/peg.json under root(), which is
  // the folder the tests pass to registerModelFiles().
  explicit ModelDir(const std::map<std::string, std::string>& files) {
    static int counter = 0;
    // The process id keeps test programs running side by side apart, and the counter keeps apart
    // the folders made within one process. With a shared folder, one test would load another's
    // models or delete them while they are in use.
    root_ = fs::temp_directory_path() /
            ("furrow-models-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    fs::create_directories(root_ / "models");
    // The stream is a temporary, so it is flushed and closed at the end of this statement. A named
    // stream that outlived the loader call could leave the text in its buffer and the file empty
    // on disk.
    for (const auto& [name, text] : files) std::ofstream(root_ / "models" / (name + ".json")) << text;
  }
  ~ModelDir() {
    // Passing an error_code picks the overload that reports a failed removal instead of throwing.
    // An exception leaving a destructor would end the whole test program, which a leftover temp
    // folder is not worth.
    std::error_code ec;
    fs::remove_all(root_, ec);
  }
  const fs::path& root() const { return root_; }

 private:
  fs::path root_;
};

// Looks at what the loader says it registered. The bad-data test asks the library the same
// question separately, so the report and the real contents cannot drift apart unnoticed.
bool registered(const ModelFilesResult& r, const std::string& name) {
  return std::find(r.registered.begin(), r.registered.end(), name) != r.registered.end();
}

// Joins the errors one per line, which serves both as the text to search for an expected message
// and as the explanation printed when a check fails.
std::string allErrors(const ModelFilesResult& r) {
  std::string out;
  for (const auto& e : r.errors) out += e.text() + "\n";
  return out;
}

// A 1 m cube centred at y = 0.5, so it stands on y = 0. It is the valid neighbour put beside the
// broken files in each bad-data case.
const char* kGoodBox = R"({ "parts": [ { "shape": "box", "size": [1, 1, 1], "position": [0, 0.5, 0] } ] })";

// One row of the bad-data table: the files to write, the models that must be refused and the
// complaint expected. Rows need no code of their own, so a new rule in the loader can be covered
// by adding a row.
struct BadCase {
  // Becomes the last part of the test's name, so it has to be unique in the table and hold only
  // letters, digits and underscores, as GoogleTest requires.
  const char* label;
  // Model name to JSON text. The name "good" is taken: the test overwrites that entry with
  // kGoodBox.
  std::map<std::string, std::string> files;
  // Also lists models refused because of what they use. In UsesARefusedModel the bad shape is in
  // b, yet a has to go too, since it cannot be built without b.
  std::vector<std::string> refused;  // models that must not be registered
  // Matched as a substring, so a row may give just the part that matters. Cycle expects only "(a
  // cycle)" and so does not depend on which of the two files gets the blame.
  std::string errorText;             // must appear in one logged error line
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the same namespace as
// BadCase. Without it a failing row would be printed as raw bytes instead of its label.
void PrintTo(const BadCase& c, std::ostream* os) { *os << c.label; }

}  // namespace

class ModelFilesBadData : public ::testing::TestWithParam<BadCase> {};

// Loads one broken set of files next to a good one, then checks the outcome from four sides: the
// result's list, the library, the returned errors and the engine log.
TEST_P(ModelFilesBadData, IsReportedWithFileAndPartAndLeftOut) {
  const BadCase& c = GetParam();
  std::map<std::string, std::string> files = c.files;
  // Added to each row, so a row may refer to "good" as a model that exists. BothShapeAndModel
  // does, which leaves the two competing keys as the reason for its refusal rather than a missing
  // model.
  files["good"] = kGoodBox;
  ModelDir dir(files);
  ModelLibrary library;
  // The errors are expected here, so echoing is off during the load and back on right after it.
  // The records themselves are still kept, as the log check below reads them back.
  Log::setEcho(false);
  // Taken before the load, so that errors logged by earlier tests in this process are not counted
  // as this row's.
  std::uint64_t cursor = Log::latest();
  const ModelFilesResult r = registerModelFiles(dir.root(), library);
  Log::setEcho(true);

  for (const std::string& name : c.refused) {
    EXPECT_FALSE(registered(r, name)) << name;
    EXPECT_FALSE(library.contains(name)) << name;
  }
  // Guards against a loader that gives up on the whole folder at the first problem; such a loader
  // would pass the refusal checks above.
  EXPECT_TRUE(library.contains("good")) << "one bad file leaves the others alone";
  EXPECT_NE(allErrors(r).find(c.errorText), std::string::npos) << "errors were:\n" << allErrors(r);
  bool logged = false;
  // Searches record by record, so the expected text must stand within a single record, and that
  // record must have Error level. A warning with the same words does not count.
  for (const LogRecord& line : Log::since(cursor))
    logged = logged || (line.level == LogLevel::Error && line.text.find(c.errorText) != std::string::npos);
  EXPECT_TRUE(logged) << "the problem reaches the engine log";
}

// Part numbers count from 0, so "part 1" is the second part. The large numbers are picked to catch
// narrowing: 1e39 fits a double but not a float, and 4294967298 is 2^32 + 2, which cut to 32 bits
// would become a valid count of 2. In NestedRepeatsPastTheShapeCap 256 x 256 gives the 65536
// shapes of the message. TooManyVertices has 256 x 2 = 512 spheres, far below 10000 shapes, so
// there it is the vertex limit that refuses the model.
INSTANTIATE_TEST_SUITE_P(
    Cases, ModelFilesBadData,
    ::testing::Values(
        BadCase{"UnknownShape",
                {{"a", R"({ "parts": [ { "shape": "box" }, { "shape": "pyramid" } ] })"}},
                {"a"},
                "models/a.json part 1: unknown shape \"pyramid\""},
        BadCase{"SizeNotThreeNumbers",
                {{"a", R"({ "parts": [ { "shape": "box", "size": [1, "2", 3] } ] })"}},
                {"a"},
                "models/a.json part 0: \"size\" must be an array of three numbers"},
        BadCase{"ColourNotHex",
                {{"a", R"({ "parts": [ { "shape": "box", "colour": "red" } ] })"}},
                {"a"},
                "models/a.json part 0: \"colour\" must be a string \"#rrggbb\""},
        BadCase{"SegmentsNotWhole",
                {{"a", R"({ "parts": [ { "shape": "sphere", "segments": 8.5 } ] })"}},
                {"a"},
                "models/a.json part 0: \"segments\" must be a whole number"},
        BadCase{"SegmentsTooMany",
                {{"a", R"({ "parts": [ { "shape": "sphere", "segments": 500 } ] })"}},
                {"a"},
                "models/a.json part 0: \"segments\" must be 3..64"},
        BadCase{"FlatScale",
                {{"a", R"({ "parts": [ { "shape": "box", "scale": [1, 0, 1] } ] })"}},
                {"a"},
                "models/a.json part 0: \"scale\" must not have a 0 component"},
        BadCase{"MisspeltKey",
                {{"a", R"({ "parts": [ { "shape": "box" }, { "shape": "box", "postion": [0, 1, 0] } ] })"}},
                {"a"},
                "models/a.json part 1: unknown key \"postion\""},
        BadCase{"BothShapeAndModel",
                {{"a", R"({ "parts": [ { "shape": "box", "model": "good" } ] })"}},
                {"a"},
                "models/a.json part 0: a part needs exactly one of \"shape\" or \"model\""},
        BadCase{"PartNotObject",
                {{"a", R"({ "parts": [ { "shape": "box" }, 7 ] })"}},
                {"a"},
                "models/a.json part 1: a part must be an object"},
        BadCase{"BadRepeat",
                {{"a", R"({ "parts": [ { "shape": "box", "repeat": { "count": 0 } } ] })"}},
                {"a"},
                "models/a.json part 0: \"repeat\" \"count\" must be a whole number 1..256"},
        BadCase{"MissingModel",
                {{"a", R"({ "parts": [ { "shape": "box" }, { "model": "wheel_missing" } ] })"}},
                {"a"},
                "models/a.json part 1: uses model \"wheel_missing\", which is missing"},
        BadCase{"Cycle",
                {{"a", R"({ "parts": [ { "model": "b" } ] })"}, {"b", R"({ "parts": [ { "model": "a" } ] })"}},
                {"a", "b"},
                "(a cycle)"},
        BadCase{"SelfReference",
                {{"a", R"({ "parts": [ { "shape": "box" }, { "model": "a" } ] })"}},
                {"a"},
                "models/a.json part 1: uses model \"a\", which leads back to \"a\" (a cycle)"},
        BadCase{"UsesARefusedModel",
                {{"a", R"({ "parts": [ { "model": "b" } ] })"},
                 {"b", R"({ "parts": [ { "shape": "blob" } ] })"}},
                {"a", "b"},
                "models/a.json part 0: uses model \"b\", which is missing or was refused"},
        BadCase{"MalformedJson",
                {{"a", R"({ "parts": [ { "shape": "box", } )"}},
                {"a"},
                "models/a.json: not valid JSON"},
        BadCase{"NoParts",
                {{"a", R"({ "pieces": [] })"}},
                {"a"},
                "models/a.json: unknown key \"pieces\""},
        BadCase{"PartsNotAList",
                {{"a", R"({ "parts": { "shape": "box" } })"}},
                {"a"},
                "models/a.json: \"parts\" must be an array"},
        BadCase{"NumberBeyondADouble",
                {{"a", R"({ "parts": [ { "shape": "box" }, { "shape": "box", "position": [0, 1e400, 0] } ] })"}},
                {"a"},
                "models/a.json: not valid JSON: at parts[1](box).position[1]: 1e400 is out of range"},
        BadCase{"NumberBeyondAFloat",
                {{"a", R"({ "parts": [ { "shape": "box", "size": [1e39, 1, 1] } ] })"}},
                {"a"},
                "models/a.json part 0: \"size\" must be an array of three numbers"},
        BadCase{"SegmentsPast64Bits",
                {{"a", R"({ "parts": [ { "shape": "sphere", "segments": 18446744073709551615 } ] })"}},
                {"a"},
                "models/a.json part 0: \"segments\" must be 3..64"},
        BadCase{"RepeatPast32Bits",
                {{"a", R"({ "parts": [ { "shape": "box", "repeat": { "count": 4294967298 } } ] })"}},
                {"a"},
                "models/a.json part 0: \"repeat\" \"count\" must be a whole number 1..256"},
        // 256 copies of 256 spheres would take minutes and gigabytes to draw.
        BadCase{"NestedRepeatsPastTheShapeCap",
                {{"a", R"({ "parts": [ { "model": "row", "repeat": { "count": 256, "offset": [0, 0, 1] } } ] })"},
                 {"row", R"({ "parts": [ { "shape": "sphere", "repeat": { "count": 256, "offset": [1, 0, 0] } } ] })"}},
                {"a"},
                "models/a.json: too big to build: 65536 shapes"},
        BadCase{"TooManyVertices",
                {{"a", R"({ "parts": [ { "shape": "sphere", "segments": 64, "mirror": true,
                                         "repeat": { "count": 256, "offset": [1, 0, 0] } } ] })"}},
                {"a"},
                "(a model may have at most 10000 shapes and 500000 vertices)"},
        BadCase{"UsesATooBigModel",
                {{"a", R"({ "parts": [ { "model": "b" } ] })"},
                 {"b", R"({ "parts": [ { "model": "row", "repeat": { "count": 256 } } ] })"},
                 {"row", R"({ "parts": [ { "shape": "box", "repeat": { "count": 256 } } ] })"}},
                {"a", "b"},
                "models/b.json: too big to build"},
        BadCase{"BadAnchor",
                {{"a", R"({ "parts": [ { "shape": "box" } ], "anchors": { "hitch": [0, 1] } })"}},
                {"a"},
                "models/a.json: anchor \"hitch\" must be an array of three numbers"}),
    [](const ::testing::TestParamInfo<BadCase>& info) { return std::string(info.param.label); });

// Builds a rack from a nested peg model and a beam, with numbers small enough to work out by hand,
// and checks the finished mesh: triangle count, bounds, colours, winding and anchors.
TEST(ModelFiles, PartsNestMirrorAndRepeatIntoOneMesh) {
  // Both files carry comments, one in each style, so loading them without errors also shows that
  // the loader accepts comments in its JSON.
  ModelDir dir({
      {"peg", R"(// a peg 1 m tall, standing on the origin
                 { "parts": [ { "shape": "box", "size": [0.2, 1, 0.2], "position": [0, 0.5, 0],
                                "colour": "#ff0000" } ] })"},
      {"rack", R"({
         /* three pegs in a row, with their mirror images across x = 0 */
         "parts": [ { "model": "peg", "position": [1, 0, 0], "mirror": true, "colour": "#808080",
                      "repeat": { "count": 3, "offset": [0, 0, 2] } },
                    { "name": "beam", "shape": "box", "size": [2, 0.1, 4], "position": [0, 1.05, 2] } ],
         "anchors": { "hook": [0, 1.1, 4] } })"},
  });
  ModelLibrary library;
  const ModelFilesResult r = registerModelFiles(dir.root(), library);
  ASSERT_TRUE(r.errors.empty()) << allErrors(r);
  // The comparison includes the order: peg comes before rack, which is both alphabetical and the
  // order in which rack's dependency is met.
  EXPECT_EQ(r.registered, (std::vector<std::string>{"peg", "rack"}));

  const auto rack = library.get("rack");
  ASSERT_TRUE(rack);
  // A box has the same number of triangles at any size, so a unit box can stand for the pegs and
  // the beam alike. Three repeats times two for the mirror make six pegs, and the beam is the
  // seventh box.
  const std::size_t boxTriangles = primitives::box(glm::vec3(1)).triangleCount();
  EXPECT_EQ(rack->triangleCount(), boxTriangles * 7) << "six pegs and the beam";
  // Worked out from the files: pegs at x = 1 with half width 0.1 reach 1.1, and their mirror
  // images -1.1. The beam's top is 1.05 + 0.05 = 1.1, above the 1 m pegs. The pegs stand at z = 0,
  // 2 and 4, which with their half depth gives -0.1 to 4.1 and reaches past the beam's 0 to 4.
  const Bounds b = rack->bounds();
  EXPECT_NEAR(b.min.x, -1.1f, 1e-4f);
  EXPECT_NEAR(b.max.x, 1.1f, 1e-4f);
  EXPECT_NEAR(b.min.y, 0.0f, 1e-4f);
  EXPECT_NEAR(b.max.y, 1.1f, 1e-4f);
  EXPECT_NEAR(b.min.z, -0.1f, 1e-4f);
  EXPECT_NEAR(b.max.z, 4.1f, 1e-4f);
  // The tint multiplies the peg's own red.
  bool tintedPeg = false;
  // Channel by channel, 255 x 128 / 255 = 128 for red, while green and blue stay 0 because the peg
  // has none. The beam has no colour of its own, so a match can only come from a peg.
  for (const Vertex& v : rack->vertices) tintedPeg = tintedPeg || (v.colour == glm::u8vec4(128, 0, 0, 255));
  EXPECT_TRUE(tintedPeg);
  // Mirrored copies keep their faces outwards: every triangle of the left
  // pegs turns the same way as its twin on the right.
  for (std::size_t i = 0; i + 2 < rack->indices.size(); i += 3) {
    // The three corners in index order. That order is the thing under test, because mirroring
    // across x = 0 reverses a triangle's winding unless two of its indices are swapped.
    const glm::vec3 a = rack->vertices[rack->indices[i]].position, c = rack->vertices[rack->indices[i + 1]].position,
                    d = rack->vertices[rack->indices[i + 2]].position;
    // The length does not matter, only the side it points to. It agrees with the stored normal
    // when the corners run anticlockwise seen from outside.
    const glm::vec3 faceNormal = glm::cross(c - a, d - a);
    const glm::vec3 vertexNormal = rack->vertices[rack->indices[i]].normal;
    // An assertion rather than an expectation, so a wrong winding stops at the first triangle
    // instead of filling the output. A triangle squashed to zero area gives 0 and fails as well.
    ASSERT_GT(glm::dot(faceNormal, vertexNormal), 0.0f) << "triangle " << i / 3 << " faces inwards";
  }

  // Anchors are looked up by model and anchor name without passing the library, so they live
  // outside it. The lookup is asserted first because the next line dereferences it.
  ASSERT_TRUE(modelAnchor("rack", "hook"));
  // Compared exactly: an anchor has to come back as the very numbers written in the file.
  EXPECT_EQ(*modelAnchor("rack", "hook"), glm::vec3(0, 1.1f, 4));
  // An unknown anchor on a known model and an unknown model both give an empty result, so callers
  // can test for either in the same way.
  EXPECT_FALSE(modelAnchor("rack", "nothing"));
  EXPECT_FALSE(modelAnchor("no_such_model", "hook"));
}

// Covers three kinds of model: a box with nothing to reduce, a churn of two cylinders, and a cart
// that has round parts only through the churn it nests.
TEST(ModelFiles, LowDetailHalvesTheSegmentsOfRoundPartsOnly) {
  ModelDir dir({
      {"crate", R"({ "parts": [ { "shape": "box", "size": [1, 1, 1], "position": [0, 0.5, 0] } ] })"},
      {"churn", R"({ "parts": [ { "shape": "cylinder", "size": [0.6, 1, 0.6], "segments": 24, "position": [0, 0.5, 0] },
                               { "shape": "cylinder", "size": [0.2, 0.2, 0.2], "segments": 6, "position": [0, 1.1, 0] } ] })"},
      {"cart", R"({ "parts": [ { "model": "crate" }, { "model": "churn", "position": [0, 1, 0] } ] })"},
  });
  ModelLibrary library;
  const ModelFilesResult r = registerModelFiles(dir.root(), library);
  ASSERT_TRUE(r.errors.empty()) << allErrors(r);

  EXPECT_FALSE(library.hasLowDetail("crate")) << "a box looks the same at any detail";
  // Compares the handles, not the geometry: asking for low detail where there is none returns the
  // full mesh itself, so callers need not check hasLowDetail() first.
  EXPECT_EQ(library.get("crate", MeshDetail::Low), library.get("crate"));
  ASSERT_TRUE(library.hasLowDetail("churn"));
  ASSERT_TRUE(library.hasLowDetail("cart")) << "through the nested churn";
  const std::size_t full = library.get("churn")->triangleCount();
  // The expected count is built from the same primitives the loader uses. The radii are half the
  // sizes in the file, 0.6 to 0.3 and 0.2 to 0.1. The lid's 6 segments would halve to 3, but the
  // minimum holds them where they are.
  const std::size_t expected = primitives::cylinder(0.3f, 1, 12).triangleCount() +
                               primitives::cylinder(0.1f, 0.2f, primitives::kLowDetailMinSegments).triangleCount();
  EXPECT_EQ(library.get("churn", MeshDetail::Low)->triangleCount(), expected)
      << "24 segments become 12; 6 is already the fewest";
  // Keeps the check above meaningful: if both meshes had the same count, nothing would have been
  // saved.
  EXPECT_LT(expected, full);
  // Only the height is compared, because fewer segments can draw a round side inwards while top
  // and bottom stay put. The cart runs from the crate's base at 0 to the churn's lid at 1 + 1.1 +
  // 0.1 = 2.2 in both versions.
  const Bounds fullBounds = library.get("cart")->bounds(), lowBounds = library.get("cart", MeshDetail::Low)->bounds();
  EXPECT_NEAR(lowBounds.max.y, fullBounds.max.y, 1e-4f) << "the same size and place";
  EXPECT_NEAR(lowBounds.min.y, fullBounds.min.y, 1e-4f);
}

// Goes through parseModelDesc() and ModelSet directly, without files or a library, so a failure
// points at the transforms rather than the loading.
TEST(ModelFiles, RotationTurnsYawThenPitchThenRoll) {
  std::vector<ModelFileError> errors;
  auto desc = parseModelDesc("stick",
                             R"({ "parts": [ { "shape": "box", "size": [0.1, 0.1, 2], "position": [0, 0, 1],
                                               "rotation": [0, 90, 0] } ] })",
                             "stick.json", errors);
  // The message checks for an empty list before taking the first error, so a parse that fails
  // without giving a reason still reports cleanly.
  ASSERT_TRUE(desc) << (errors.empty() ? "" : errors[0].text());
  ModelSet set;
  set.add(*desc);
  // An empty result means there was no problem with references between models; it comes before
  // build().
  EXPECT_TRUE(set.resolve().empty());
  const Bounds b = set.build("stick").bounds();
  // A stick along z, yawed a quarter turn, lies along x.
  EXPECT_NEAR(b.size().x, 2.0f, 1e-4f);
  EXPECT_NEAR(b.size().z, 0.1f, 1e-4f);
  // Shows that the part is turned first and moved afterwards. If the position were turned too, the
  // centre would have gone from z = 1 to the x axis.
  EXPECT_NEAR(b.centre().z, 1.0f, 1e-4f);
}

TEST(ModelFiles, AMissingFolderIsAProblemNotACrash) {
  ModelLibrary library;
  Log::setEcho(false);
  // The name differs from the "furrow-models-" folders ModelDir makes, so no other test here
  // creates it.
  const ModelFilesResult r = registerModelFiles(fs::temp_directory_path() / "furrow-no-such-assets", library);
  Log::setEcho(true);
  EXPECT_TRUE(r.registered.empty());
  // Asserted, not just expected, because the next line reads the first error and an empty list
  // would have none. Exactly one error also means the missing folder is not reported twice.
  ASSERT_EQ(r.errors.size(), 1u);
  EXPECT_NE(r.errors[0].message.find("cannot list model files"), std::string::npos);
}

// ---- the models the game ships ----

namespace {

// The range a shipped model's size must lie in, both ends included. It speaks of size only; where
// a model sits is checked in a separate test.
struct Expect {
  const char* name;
  glm::vec3 minSize;  // metres, bounding box along x, y, z
  glm::vec3 maxSize;
};

// Sizes a player would believe, seen from the chase camera.
const Expect kShipped[] = {
    {"tractor_0", {1.4f, 1.8f, 2.6f}, {2.2f, 2.8f, 3.8f}},
    {"tractor_1", {1.6f, 2.2f, 3.2f}, {2.6f, 3.2f, 4.6f}},
    {"tractor_2", {2.0f, 2.6f, 4.0f}, {3.2f, 3.8f, 6.0f}},
    {"tractor_3", {2.2f, 2.4f, 3.8f}, {3.4f, 4.4f, 6.0f}},
    {"tractor_0_body", {0.8f, 1.6f, 2.4f}, {2.2f, 2.8f, 3.8f}},
    {"tractor_1_body", {1.0f, 2.0f, 3.0f}, {2.6f, 3.2f, 4.6f}},
    {"tractor_2_body", {1.2f, 2.4f, 3.6f}, {3.2f, 3.8f, 6.0f}},
    {"tractor_3_body", {1.2f, 2.2f, 3.6f}, {3.4f, 4.4f, 6.0f}},
    {"farmer", {0.4f, 1.65f, 0.25f}, {0.9f, 2.0f, 0.6f}},
    {"farmer_seated", {0.4f, 1.1f, 0.5f}, {0.9f, 1.6f, 1.0f}},
    {"tool_0_plough", {1.2f, 0.6f, 1.2f}, {3.2f, 1.6f, 3.5f}},
    {"tool_1_saw", {0.8f, 0.6f, 0.8f}, {3.0f, 2.2f, 3.0f}},
    {"tool_2_log_trailer", {1.4f, 0.8f, 3.0f}, {2.9f, 2.4f, 6.0f}},
    {"tool_3_seed_drill", {1.6f, 0.8f, 1.0f}, {3.9f, 2.4f, 3.0f}},
    {"tool_4_hen_trolley", {1.2f, 0.8f, 2.0f}, {2.4f, 2.2f, 4.5f}},
    {"tool_5_animal_cart", {1.4f, 1.2f, 2.5f}, {2.9f, 2.6f, 5.5f}},
    {"tool_6_water_tank", {1.2f, 1.2f, 2.5f}, {2.9f, 3.0f, 5.5f}},
    {"tool_7_tow_bar", {0.1f, 0.1f, 1.0f}, {1.2f, 1.0f, 3.0f}},
    {"cargo_logs", {0.8f, 0.3f, 2.0f}, {2.4f, 1.4f, 5.0f}},
    {"cargo_grain", {0.8f, 0.2f, 1.5f}, {2.4f, 1.4f, 5.0f}},
    {"cargo_hen_crates", {0.8f, 0.3f, 1.2f}, {2.4f, 1.4f, 4.0f}},
    {"cargo_animals", {0.6f, 0.8f, 1.2f}, {2.4f, 2.0f, 5.0f}},
    {"cargo_maize_seeds", {0.6f, 0.3f, 0.6f}, {2.4f, 1.4f, 3.0f}},
    {"cow", {0.5f, 1.2f, 1.8f}, {1.1f, 1.8f, 2.8f}},
    {"sheep", {0.4f, 0.6f, 0.8f}, {0.8f, 1.1f, 1.5f}},
    {"hen", {0.15f, 0.3f, 0.25f}, {0.45f, 0.6f, 0.6f}},
    {"hen_crate", {0.4f, 0.25f, 0.3f}, {1.0f, 0.6f, 0.8f}},
    {"barn", {6.0f, 5.0f, 7.0f}, {14.0f, 12.0f, 18.0f}},
    {"farmhouse", {5.0f, 5.0f, 5.0f}, {14.0f, 11.0f, 14.0f}},
    {"silo", {2.0f, 6.0f, 2.0f}, {6.0f, 16.0f, 6.0f}},
    {"shed", {2.5f, 2.2f, 2.5f}, {8.0f, 5.0f, 8.0f}},
    {"fence_segment", {3.9f, 0.8f, 0.05f}, {4.3f, 1.6f, 0.4f}},
    {"gate", {2.5f, 0.9f, 0.05f}, {5.0f, 1.8f, 0.5f}},
    {"tree_oak", {3.0f, 5.0f, 3.0f}, {9.0f, 12.0f, 9.0f}},
    {"tree_pine", {2.0f, 6.0f, 2.0f}, {6.0f, 16.0f, 6.0f}},
    {"bush", {0.6f, 0.5f, 0.6f}, {2.5f, 2.0f, 2.5f}},
    {"hay_bale", {0.8f, 0.8f, 0.8f}, {2.0f, 1.8f, 2.0f}},
    {"crop_row", {0.2f, 0.5f, 2.0f}, {1.2f, 1.4f, 6.0f}},
    {"maize_row", {0.2f, 1.2f, 2.0f}, {1.4f, 3.0f, 6.0f}},
    {"well", {1.0f, 1.8f, 1.0f}, {3.0f, 4.0f, 3.0f}},
    {"windmill", {2.0f, 6.0f, 1.0f}, {10.0f, 20.0f, 10.0f}},
    {"market_stall", {2.0f, 2.0f, 1.2f}, {6.0f, 4.0f, 4.0f}},
    {"water_trough", {0.8f, 0.4f, 0.4f}, {3.5f, 1.2f, 1.5f}},
    {"signpost", {0.3f, 1.5f, 0.1f}, {2.5f, 3.5f, 1.5f}},
    {"tool_area_pad", {3.0f, 0.01f, 3.0f}, {12.0f, 0.6f, 12.0f}},
    {"finish_flag", {0.3f, 2.0f, 0.05f}, {4.0f, 6.0f, 2.0f}},
    {"rock", {0.4f, 0.3f, 0.4f}, {3.0f, 2.5f, 3.0f}},
    {"log_pile", {1.5f, 0.6f, 2.0f}, {5.0f, 2.5f, 6.0f}},
    {"damaged_car", {1.4f, 1.1f, 3.0f}, {2.2f, 2.0f, 5.0f}},
    {"fork_lifter", {1.0f, 2.0f, 3.0f}, {1.8f, 2.8f, 4.2f}},
    {"crop_pallet", {0.9f, 0.6f, 0.8f}, {1.4f, 1.2f, 1.4f}},
    {"bus_stop", {2.5f, 2.0f, 1.2f}, {4.0f, 3.2f, 2.5f}},
    {"villager", {0.4f, 1.55f, 0.25f}, {0.9f, 1.9f, 0.7f}},
};

// Wheels, tyres and rims turn about their axle, so they are built round it.
bool turnsOnItsAxle(const std::string& name) {
  // Goes by prefix alone. A wheel model with another kind of name would be held to the ground rule
  // instead and fail, as half of it lies below y = 0.
  return name.starts_with("wheel_") || name.starts_with("tyre_") || name.starts_with("rim_");
}

// Building blocks (part_*) sit round their own pivot; tractor bodies and cab
// glass share the whole tractor's space and rest on the wheels.
bool standsOnItsOwn(const std::string& name) {
  // Wheels pass this test too, so callers must ask turnsOnItsAxle() first, as the loop over the
  // registered models does.
  return !name.starts_with("part_") && !name.ends_with("_body") && !name.ends_with("_glass");
}

// Keeps the library together with the report of the load that filled it, so tests can go from a
// registered name to its mesh.
struct Shipped {
  ModelLibrary library;
  ModelFilesResult result;
  Shipped() { result = registerModelFiles(FURROW_ASSET_DIR, library); }
};

// The first call loads the shipped models and later calls share the result, so the files are read
// once per run, and not at all when these tests are filtered out. Since the object is shared,
// tests should only read from it; a change would leak into the tests that follow.
Shipped& shipped() {
  static Shipped s;
  return s;
}

}  // namespace

TEST(ShippedModels, AllLoadWithoutProblems) {
  const ModelFilesResult& r = shipped().result;
  EXPECT_TRUE(r.errors.empty()) << allErrors(r);
  // One-way check: the table's models must be there, but a model may ship without being in the
  // table. It is then still covered by the test that loops over the registered names.
  for (const Expect& e : kShipped) EXPECT_TRUE(registered(r, e.name)) << e.name;
}

// Takes its names from the loader's own report, so a new model file is covered without touching
// this test. With nothing registered the loop would pass without checking anything;
// AllLoadWithoutProblems catches that.
TEST(ShippedModels, EveryModelIsSolidStandsOnTheGroundAndIsCentred) {
  for (const std::string& name : shipped().result.registered) {
    SCOPED_TRACE(name);
    const auto mesh = shipped().library.get(name);
    ASSERT_TRUE(mesh);
    ASSERT_GT(mesh->triangleCount(), 0u);
    EXPECT_LT(mesh->triangleCount(), 40000u) << "too heavy for a phone";
    const Bounds b = mesh->bounds();
    const glm::vec3 size = b.size();
    // The axle runs along x, so a wheel must be centred in y and z, to within 2 cm, or it would
    // wobble as it turns. Its x is left to the centring check below, which applies to wheels too.
    if (turnsOnItsAxle(name)) {
      EXPECT_NEAR(b.centre().y, 0.0f, 0.02f) << "built round the axle";
      EXPECT_NEAR(b.centre().z, 0.0f, 0.02f);
    } else if (standsOnItsOwn(name)) {
      EXPECT_NEAR(b.min.y, 0.0f, 0.03f) << "base at y = 0";
    }
    if (!name.starts_with("part_")) {
      // The allowance grows with the width, and the fixed 5 cm keeps narrow models from being held
      // too tightly: 0.25 m for a model 2 m wide, 0.08 m for one 0.3 m wide.
      EXPECT_LT(std::abs(b.centre().x), 0.1f * size.x + 0.05f) << "centred on x = 0";
    }
    for (int i = 0; i < 3; ++i) {
      EXPECT_TRUE(std::isfinite(b.min[i]) && std::isfinite(b.max[i]));
      // A coarse limit that also covers models without a row in the table. It lies above the
      // largest size the table allows, 20 m for the windmill's height.
      EXPECT_LT(size[i], 25.0f);
    }
  }
}

// Compares bounding boxes axis by axis, so a model lying on its side or built to the wrong scale
// fails even though it loads.
TEST(ShippedModels, SizesAreBelievable) {
  for (const Expect& e : kShipped) {
    SCOPED_TRACE(e.name);
    const auto mesh = shipped().library.get(e.name);
    ASSERT_TRUE(mesh);
    const glm::vec3 size = mesh->bounds().size();
    for (int i = 0; i < 3; ++i) {
      EXPECT_GE(size[i], e.minSize[i]) << "axis " << i;
      EXPECT_LE(size[i], e.maxSize[i]) << "axis " << i;
    }
  }
}

TEST(ShippedModels, TractorWheelMountsHoldTheirWheelsOnTheGround) {
  shipped();  // registers the anchors
  // The number ties the names together: for n = 0 the mounts of tractor_0_body are checked against
  // wheel_front_0 and wheel_rear_0.
  for (int n = 0; n < 4; ++n) {
    const std::string body = "tractor_" + std::to_string(n) + "_body";
    SCOPED_TRACE(body);
    for (const char* axle : {"front", "rear"}) {
      const auto wheel = shipped().library.get(std::string("wheel_") + axle + "_" + std::to_string(n));
      ASSERT_TRUE(wheel);
      // Half the height is the radius because wheels are built round their axle, so it is also the
      // distance from the mount down to the ground. A wheel of radius 0.4 m needs its mount at y =
      // 0.4.
      const float radius = wheel->bounds().size().y * 0.5f;
      for (const char* side : {"left", "right"}) {
        const std::string mount = std::string(axle) + "_" + side;
        const auto at = modelAnchor(body, mount);
        ASSERT_TRUE(at) << mount;
        EXPECT_NEAR(at->y, radius, 0.03f) << mount << ": the tyre touches y = 0";
        // Compares two truth values, so it fails both when a left mount is on the right and when a
        // right mount is on the left. The side is turned into a string because comparing char
        // pointers would compare addresses. The next line does the same for front, which is +z.
        EXPECT_EQ(at->x < 0.0f, std::string(side) == "left") << mount;
        EXPECT_EQ(at->z > 0.0f, std::string(axle) == "front") << mount;
      }
    }
    EXPECT_TRUE(modelAnchor(body, "hitch_rear")) << "tools hook on here";
    EXPECT_TRUE(modelAnchor(body, "driver")) << "the seated farmer sits here";
  }
}

// Checks the pairs through their anchors: a tool is hooked on by bringing its "hitch" to the
// tractor's "hitch_rear", so the two must agree in height and sit at facing ends.
TEST(ShippedModels, EveryToolHooksToEveryTractorWithItsWheelsDown) {
  shipped();
  const char* tools[] = {"tool_0_plough",      "tool_1_saw",         "tool_2_log_trailer", "tool_3_seed_drill",
                         "tool_4_hen_trolley", "tool_5_animal_cart", "tool_6_water_tank",  "tool_7_tow_bar"};
  for (int n = 0; n < 4; ++n) {
    const std::string body = "tractor_" + std::to_string(n) + "_body";
    const auto rear = modelAnchor(body, "hitch_rear");
    ASSERT_TRUE(rear) << body;
    // The back is the low end of z. The hitch may lie up to 15 cm inside the body's bounding box,
    // or stick out behind it.
    EXPECT_LT(rear->z, shipped().library.get(body)->bounds().min.z + 0.15f) << body << ": the hitch is at the back";
    for (const char* tool : tools) {
      SCOPED_TRACE(std::string(body) + " + " + tool);
      const auto hitch = modelAnchor(tool, "hitch");
      ASSERT_TRUE(hitch);
      // Each tool is held to each tractor within 1 cm, so the hitch heights of the four tractors
      // are tied to one another as well. Moving one means moving the others and the tools.
      EXPECT_NEAR(hitch->y, rear->y, 0.01f) << "same height, so the tool's wheels stay on the ground";
      // Exactly on the centre line, without tolerance, so a tool does not trail to one side of the
      // tractor.
      EXPECT_EQ(hitch->x, 0.0f);
      EXPECT_GT(hitch->z, shipped().library.get(tool)->bounds().max.z - 0.15f) << "the hitch is at the tool's front";
    }
  }
}

TEST(ModelFiles, RepeatSpinsEachCopyInPlaceAndTurnsAboutTheOrigin) {
  struct Case {
    // Just the value of "repeat"; it is spliced into the part's JSON below, so it must be a
    // complete object.
    const char* repeat;
    // The last copy has gone through count - 1 steps. With an offset of 2 along z and four copies
    // that is 3 x 2 = 6.
    glm::vec3 centreOfLastCopy;
  };
  // A 1 m stick along z, standing at (1, 0, 0); four copies.
  const Case cases[] = {
      {R"({ "count": 4, "offset": [0, 0, 2] })", {1, 0, 6}},
      {R"({ "count": 4, "spin": [0, 90, 0] })", {1, 0, 0}},   // turned in place, still at x = 1
      {R"({ "count": 2, "turn": [0, 180, 0] })", {-1, 0, 0}},  // swung round the origin
      {R"({ "count": 2, "turn": [0, 180, 0], "offset": [0, 3, 0] })", {-1, 3, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.repeat);
    std::vector<ModelFileError> errors;
    // The text after the repeat closes the part, the list of parts and the file, in that order.
    auto desc = parseModelDesc("sticks",
                               std::string(R"({ "parts": [ { "shape": "box", "size": [0.1, 0.1, 1], "position": [1, 0, 0],
                                                             "repeat": )") + c.repeat + " } ] }",
                               "sticks.json", errors);
    ASSERT_TRUE(desc) << (errors.empty() ? "" : errors[0].text());
    ModelSet set;
    set.add(*desc);
    const MeshData mesh = set.build("sticks");
    // The vertex count of a box does not depend on its size, so a unit box tells how many vertices
    // one stick takes up.
    const std::size_t perCopy = primitives::box(glm::vec3(1)).vertices.size();
    ASSERT_EQ(mesh.vertices.size() % perCopy, 0u);
    glm::vec3 centre(0.0f);
    // Relies on the copies being appended in order, so the last stick's vertices are the final
    // block of the mesh. A box's vertices lie evenly round its middle, which makes their average
    // the centre whichever way the stick is turned.
    for (std::size_t i = mesh.vertices.size() - perCopy; i < mesh.vertices.size(); ++i) centre += mesh.vertices[i].position;
    centre /= float(perCopy);
    EXPECT_NEAR(centre.x, c.centreOfLastCopy.x, 1e-4f);
    EXPECT_NEAR(centre.y, c.centreOfLastCopy.y, 1e-4f);
    EXPECT_NEAR(centre.z, c.centreOfLastCopy.z, 1e-4f);
  }
}
