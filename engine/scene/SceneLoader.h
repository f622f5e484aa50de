#pragma once
// Reads scene data (scenes, prefabs, data assets) from JSON files under the
// asset folder and builds objects through the type registry. The format is
// described in docs/scene-format.md. Bad data is refused with a message that
// names the file, the object and the field; nothing is half-built.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/SceneManager.h"

namespace furrow {

class Engine;
class Object;
class Scene;
class DataAsset;
struct FieldInfo;
struct FieldType;

class SceneLoader {
public:
    SceneLoader(Engine& engine, std::string assetDir);
    ~SceneLoader();

    const std::string& assetDir() const { return assetDir_; }

    // Builds every object of a scene file into `scene`, which is not running yet.
    // Returns the error text when the file is refused; the scene is then left empty.
    std::optional<std::string> loadScene(std::string_view file, Scene& scene);

    // Builds the prefab assets/prefabs/<name>.json under `parent` (or at the root
    // of the active scene) and returns its root, or null with the error logged.
    Object* instantiate(std::string_view prefab, Object* parent = nullptr);

    // Loads assets/data/<name>.json: {"type": "<registered data type>", "fields": {...}}.
    std::unique_ptr<DataAsset> loadData(std::string_view name, std::string* error = nullptr);

    // Reads the numbered scene list from <assetDir>/build.json:
    // {"scenes": [{"index": 0, "name": "Splash", "file": "scenes/splash.json"}, ...]}.
    std::optional<std::string> loadBuildList(std::vector<SceneEntry>& out) const;

    // Scene-data text of one field (JSON; strings unquoted), for printing and checks.
    static std::string fieldText(const FieldType& type, const void* field);
    // Sets one field that holds no reference from its scene-data JSON, with
    // no engine or scene needed; returns an error text on failure.
    static std::optional<std::string> setPlainField(const FieldType& type, void* field, std::string_view json);
    // Sets one field from scene-data text; returns an error text on failure.
    static std::optional<std::string> setFieldFromText(const FieldType& type, void* field, std::string_view text,
                                                       Object* context);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    Engine& engine_;
    std::string assetDir_;
};

}  // namespace furrow
