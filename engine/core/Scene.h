#pragma once
// A scene: a tree of root objects. The engine runs the active scene and the
// "kept" scene that holds objects surviving scene loads. A scene being loaded
// is not running: its objects exist, with their data set, but none of their
// components has been created until the scene starts.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace furrow {

class Scene {
public:
    Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }
    bool running() const { return running_; }

    const std::vector<std::unique_ptr<Object>>& roots() const { return roots_; }
    Object* findRoot(std::string_view name) const;
    // "/A/B/C" or "A/B/C": a root, then children by name.
    Object* find(std::string_view path) const;

private:
    friend class Engine;
    friend class Object;

    void adopt(std::unique_ptr<Object> root, int index = -1);
    std::unique_ptr<Object> release(Object& root);

    std::string name_;
    int buildIndex_;
    bool running_ = false;
    std::vector<std::unique_ptr<Object>> roots_;
};

}  // namespace furrow
