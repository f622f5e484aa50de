/*
 * Owns the root objects of one scene, in order, until they are released; a path lookup picks a
 * root by name and passes the rest of the path to it.
 */
#include "engine/core/Scene.h"

#include <algorithm>

namespace furrow {

Scene::~Scene() = default;

Object* Scene::findRoot(std::string_view n) const {
    for (const auto& r : roots_)
        if (r->name() == n) return r.get();
    return nullptr;
}

Object* Scene::find(std::string_view path) const {
    while (!path.empty() && path.front() == '/') path.remove_prefix(1);
    // For "/A/B/C", findRoot gets "A" and findChild gets "B/C"; "A" alone returns the root itself.
    size_t slash = path.find('/');
    Object* root = findRoot(path.substr(0, slash));
    if (!root || slash == std::string_view::npos) return root;
    return root->findChild(path.substr(slash + 1));
}

// An index outside the current list, such as the default -1, appends.
void Scene::adopt(std::unique_ptr<Object> root, int index) {
    root->setSceneRoot(this);
    if (index < 0 || index >= static_cast<int>(roots_.size()))
        roots_.push_back(std::move(root));
    else
        roots_.insert(roots_.begin() + index, std::move(root));
}

std::unique_ptr<Object> Scene::release(Object& root) {
    auto it = std::find_if(roots_.begin(), roots_.end(), [&](const auto& p) { return p.get() == &root; });
    if (it == roots_.end()) return nullptr;
    auto out = std::move(*it);
    roots_.erase(it);
    return out;
}

}  // namespace furrow
