#pragma once
// The rewards kit's door to the engine's settings store. The kit keeps its
// own keys there (named by each instance's `storeKey`) and reads them
// strictly: a value that is not a whole number within its range (typed in
// by hand, left by an older version) reads as absent, so that reward starts
// fresh, and is reported once with one error line rather than every time
// a screen looks.
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace furrow {
class Engine;
class SettingsStore;
}  // namespace furrow

namespace furrow::kits {

class RewardsStore {
public:
    explicit RewardsStore(Engine& engine) : engine_(engine) {}

    // The store of the engine; null (with one error line) when it has none.
    SettingsStore* store();
    // The whole number under `key` when it lies within [lo, hi]; nothing
    // when absent or refused (`what` names it in the error line).
    std::optional<std::int64_t> whole(const std::string& key, std::int64_t lo, std::int64_t hi, std::string_view what);
    void setInt(const std::string& key, std::int32_t value);
    void setText(const std::string& key, const std::string& value);

private:
    Engine& engine_;
    bool reportedNoStore_ = false;
    std::set<std::string> reported_;  // "key=value" already logged as refused
};

}  // namespace furrow::kits
