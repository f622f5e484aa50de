#pragma once
// Stand-in until the store's transactions land on main; replaced by Prefs::transaction().
#include <functional>

namespace furrow::game::pending {
struct Transaction {
    void commit() {}
};
inline Transaction transaction() { return {}; }
inline void afterCommit(const std::function<void()>& f) { f(); }
}  // namespace furrow::game::pending
