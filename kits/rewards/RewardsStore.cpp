/*
 * Reads and writes the kit's settings and logs a given problem once per RewardsStore. Reads and
 * writes alike go through store(), which asks the engine afresh; without a settings store, reads
 * give nothing and writes do nothing.
 */
#include "kits/rewards/RewardsStore.h"

#include <charconv>

#include "engine/core/Engine.h"
#include "engine/platform/Log.h"
#include "engine/settings/SettingsStore.h"

namespace furrow::kits {

SettingsStore* RewardsStore::store() {
    SettingsStore* s = engine_.service<SettingsStore>();
    if (!s && !reportedNoStore_) {
        reportedNoStore_ = true;
        logError("rewards kit: no settings store; no prize can be claimed in this run");
    }
    return s;
}

std::optional<std::int64_t> RewardsStore::whole(const std::string& key, std::int64_t lo, std::int64_t hi,
                                                std::string_view what) {
    SettingsStore* s = store();
    if (!s || !s->hasKey(key)) return std::nullopt;
    const std::string text = s->getText(key);
    std::int64_t v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // The number must use up the whole text: "12x" parses as 12 but stops early and is refused.
    if (ec == std::errc() && end == text.data() + text.size() && !text.empty() && v >= lo && v <= hi) return v;
    // Keyed by value too, so a different bad value under the same key gets its own line.
    if (reported_.insert(key + "=" + text).second)
        logError("rewards kit: the stored {} (\"{}\" = \"{}\") is not a whole number from {} to {}; it starts fresh",
                 what, key, text, lo, hi);
    return std::nullopt;
}

void RewardsStore::setInt(const std::string& key, std::int32_t value) {
    if (SettingsStore* s = store()) s->setInt(key, value);
}

void RewardsStore::setText(const std::string& key, const std::string& value) {
    if (SettingsStore* s = store()) s->setString(key, value);
}

}  // namespace furrow::kits
