/*
 * Serves reads from an in-memory map and keeps the SQLite file in step with it. The setters change
 * the map first and the file second, while an add normally goes to the file first, because the sum
 * found there is the one the map must hold. Both report to written(), which remembers the keys the
 * file refused and drains them after the next success; save() and the destructor drain them too. A
 * null database pointer means memory only. Nothing here locks, so a write must not overlap another
 * thread's call on the same store.
 */
#include "engine/settings/SettingsStore.h"

#include <fmt/format.h>

#include <chrono>
#include <functional>
#include <limits>
#include <optional>
#include <set>
#include <unordered_map>

#include "engine/platform/Log.h"
#include "engine/settings/SettingsDatabase.h"
#include "engine/settings/SettingsValue.h"
#include "engine/settings/StoreQuarantine.h"

namespace furrow {
namespace {

// Lets the cache be searched with a string_view without building a string.
struct KeyHash {
    using is_transparent = void;
    // A std::string key converts to a view here, so stored and searched keys hash alike. find()
    // accepts a view only because the map's equal_to<> is transparent as well.
    std::size_t operator()(std::string_view key) const noexcept { return std::hash<std::string_view>{}(key); }
};

using Cache = std::unordered_map<std::string, SettingsValue, KeyHash, std::equal_to<>>;

// Null both for an absent key and for one of another type; numbers are not converted. After
// setFloat("x", 3) a getInt("x", 7) gives 7. The pointer is into the cache, so callers copy the
// value out at once.
template <typename T>
const T* lookup(const Cache& cache, std::string_view key) {
    const auto found = cache.find(key);
    return found == cache.end() ? nullptr : std::get_if<T>(&found->second);
}

}  // namespace

// Overflow of a signed 32-bit sum is undefined, so the sum is taken in 64 bits and then clamped:
// 2147483647 + 1 becomes 2147483648 and comes back as 2147483647.
std::int32_t saturatingAdd(std::int32_t a, std::int32_t b) {
    const std::int64_t sum = std::int64_t(a) + b;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

struct SettingsStore::Impl {
    std::filesystem::path file;
    Options options;
    // What the getters see. The file's rows are read once, at opening; after that a change made by
    // another copy of the game reaches this map only through the result of add().
    Cache cache;
    // Empty when the store lives in memory only.
    std::unique_ptr<SettingsDatabase> database;
    // Keys whose value in memory is newer than the file's: their write failed
    // and is tried again with the next write and on save().
    std::set<std::string, std::less<>> unsaved;
    // Set after a write failed, so a full disk logs one error, not one per write.
    bool writesFailing = false;

    ~Impl();
    void open();
    bool tryOpen();
    void adopt(SettingsDatabase::Opened opened);
    void put(std::string_view key, SettingsValue value);
    std::int32_t add(std::string_view key, std::int32_t delta);
    void written(std::string_view key, const std::optional<std::string>& error);
    void flushUnsaved();
};

void SettingsStore::Impl::adopt(SettingsDatabase::Opened opened) {
    database = std::move(opened.database);
    // Only the elements are moved from, not the vector, so opened.rows.size() still gives the
    // right count in the messages below. Keys already in the map are overwritten.
    for (auto& [key, value] : opened.rows) cache.insert_or_assign(std::move(key), std::move(value));
    for (const auto& row : opened.setAside) {
        if (row.moved)
            logError("SettingsStore: key \"{}\" in {} could not be read ({}); moved it to the settings_quarantine "
                     "table and kept the other {} settings",
                     row.key, file.string(), row.reason, opened.rows.size());
        else
            logError("SettingsStore: key \"{}\" in {} could not be read ({}); skipped it", row.key, file.string(),
                     row.reason);
    }
    if (opened.readOnly)
        logError("SettingsStore: {} is read-only; read {} settings from it, but progress of this run will not be kept "
                 "(the file is left as it is)",
                 file.string(), opened.rows.size());
}

// One attempt; returns true when the file was damaged and has been moved
// aside, so that a second attempt can start a fresh store in its place.
bool SettingsStore::Impl::tryOpen() {
    auto result = SettingsDatabase::open(file, options);
    if (auto* opened = std::get_if<SettingsDatabase::Opened>(&result)) {
        adopt(std::move(*opened));
        return false;
    }
    const auto& error = std::get<SettingsDatabase::OpenError>(result);
    // Returning false with `database` still null is what puts the store in memory-only mode.
    if (error.failure == SettingsDatabase::Failure::Unavailable) {
        logError("SettingsStore: cannot use {} ({}); the file is left as it is, and progress of this run will not be "
                 "kept",
                 file.string(), error.reason);
        return false;
    }
    auto moved = quarantineStoreFile(file, std::chrono::system_clock::now());
    // Without a completed move a second attempt could meet the same damage or a leftover journal,
    // so the run stays in memory.
    if (const auto* why = std::get_if<std::string>(&moved)) {
        logError("SettingsStore: {} is damaged ({}) and {}; settings will not be kept after this run",
                 file.string(), error.reason, *why);
        return false;
    }
    logError("SettingsStore: {} is damaged ({}); moved it to {} and started a fresh store", file.string(),
             error.reason, std::get<std::filesystem::path>(moved).string());
    return true;
}

void SettingsStore::Impl::open() {
    // The second result is ignored, which limits opening to two attempts. If the fresh store
    // cannot be opened either, `database` stays null.
    if (tryOpen()) tryOpen();
}

void SettingsStore::Impl::put(std::string_view key, SettingsValue value) {
    auto found = cache.find(key);
    // The key string is built only for a new key. The whole variant is then replaced, so a key
    // that held a string can become an int.
    SettingsValue& slot = found != cache.end() ? found->second : cache[std::string(key)];
    slot = std::move(value);
    if (!database) return;
    written(key, database->write(key, slot));
}

std::int32_t SettingsStore::Impl::add(std::string_view key, std::int32_t delta) {
    auto found = cache.find(key);
    const std::int32_t* held = found != cache.end() ? std::get_if<std::int32_t>(&found->second) : nullptr;
    // This sum is from memory and stands unless the file supplies its own. If memory holds 10 and
    // another copy has raised the file to 15, adding 3 gives 13 here, but the file answers 18, and
    // 18 is cached and returned.
    std::int32_t sum = saturatingAdd(held ? *held : 0, delta);
    std::optional<std::string> error;
    // A sum waiting to be written is this copy's own newest value: it goes
    // with the flush below rather than being added to again in the file.
    if (database && !unsaved.contains(key)) {
        auto result = database->add(key, delta);
        if (auto* stored = std::get_if<std::int32_t>(&result)) sum = *stored;
        else error = std::get<std::string>(result);
    }
    // Must come before the write below, which reads the new value back out of the cache.
    cache.insert_or_assign(std::string(key), SettingsValue(std::in_place_type<std::int32_t>, sum));
    if (database && (error || unsaved.contains(key))) {
        // Reached without an error only for a key that was already waiting: its sum is written
        // whole, not as a delta. After a failed add there is no second try here; the error goes
        // straight to written(), which queues the key.
        if (!error) error = database->write(key, cache.find(key)->second);
        written(key, error);
    } else if (database) {
        written(key, std::nullopt);
    }
    return sum;
}

// Takes the outcome of one write; callers make sure `database` is set, since a success may lead to
// more writes through flushUnsaved().
void SettingsStore::Impl::written(std::string_view key, const std::optional<std::string>& error) {
    if (error) {
        unsaved.emplace(key);
        if (!writesFailing)
            logError("SettingsStore: cannot write \"{}\" to {}: {}; it stays in memory and is tried again with the "
                     "next write",
                     key, file.string(), *error);
        writesFailing = true;
        return;
    }
    // The key leaves the set before the flush, or the flush would write the same value again.
    if (auto it = unsaved.find(key); it != unsaved.end()) unsaved.erase(it);
    if (!unsaved.empty()) flushUnsaved();
    if (writesFailing && unsaved.empty()) {
        logInfo("SettingsStore: writing to {} works again; nothing was lost", file.string());
        writesFailing = false;
    }
}

// Needs a non-null `database`. Values are taken from the cache at this moment, so a key that was
// set five times while the file refused is written once, with its latest value.
void SettingsStore::Impl::flushUnsaved() {
    while (!unsaved.empty()) {
        const auto key = unsaved.begin();
        const auto value = cache.find(*key);
        // A key with no cached value has nothing to write; dropping it lets the loop end.
        if (value == cache.end()) {
            unsaved.erase(key);
            continue;
        }
        // write() returns a reason on failure, so a filled optional means refused. Stopping at the
        // first refusal matters for time: each write may wait through several busy timeouts, and
        // that would add up over all waiting keys.
        if (database->write(*key, value->second)) return;  // still failing: keep them for later
        unsaved.erase(key);
    }
}

SettingsStore::Impl::~Impl() {
    // The members are still alive while this body runs, so this is the last moment at which
    // waiting values can reach the file.
    if (!database || unsaved.empty()) return;
    flushUnsaved();
    if (!unsaved.empty())
        logError("SettingsStore: {} settings could not be written to {} and are lost with this run",
                 unsaved.size(), file.string());
}

SettingsStore::SettingsStore(const std::filesystem::path& file, const Options& options)
    : impl_(std::make_unique<Impl>()) {
    // Both fields must be set before open(), which reads them.
    impl_->file = file;
    impl_->options = options;
    impl_->open();
}

SettingsStore::SettingsStore(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

// Skips open(), so `database` stays null and file() returns an empty path.
SettingsStore SettingsStore::memoryOnly() { return SettingsStore(std::make_unique<Impl>()); }

SettingsStore::~SettingsStore() = default;
// Leaves the source without an Impl: it may then only be destroyed or assigned to, as the other
// members dereference impl_ unchecked.
SettingsStore::SettingsStore(SettingsStore&&) noexcept = default;
SettingsStore& SettingsStore::operator=(SettingsStore&&) noexcept = default;

std::int32_t SettingsStore::getInt(std::string_view key) const { return getInt(key, 0); }

std::int32_t SettingsStore::getInt(std::string_view key, std::int32_t fallback) const {
    const auto* value = lookup<std::int32_t>(impl_->cache, key);
    return value != nullptr ? *value : fallback;
}

float SettingsStore::getFloat(std::string_view key) const { return getFloat(key, 0.0f); }

float SettingsStore::getFloat(std::string_view key, float fallback) const {
    const auto* value = lookup<float>(impl_->cache, key);
    return value != nullptr ? *value : fallback;
}

std::string SettingsStore::getString(std::string_view key, std::string_view fallback) const {
    const auto* value = lookup<std::string>(impl_->cache, key);
    return value != nullptr ? *value : std::string(fallback);
}

void SettingsStore::setInt(std::string_view key, std::int32_t value) {
    impl_->put(key, SettingsValue(std::in_place_type<std::int32_t>, value));
}

std::int32_t SettingsStore::addInt(std::string_view key, std::int32_t delta) { return impl_->add(key, delta); }

void SettingsStore::setFloat(std::string_view key, float value) {
    impl_->put(key, SettingsValue(std::in_place_type<float>, value));
}

void SettingsStore::setString(std::string_view key, std::string_view value) {
    // Naming the alternative is required here: std::string's constructor from a string_view is
    // explicit.
    impl_->put(key, SettingsValue(std::in_place_type<std::string>, value));
}

bool SettingsStore::hasKey(std::string_view key) const { return impl_->cache.find(key) != impl_->cache.end(); }

std::string SettingsStore::getText(std::string_view key) const {
    auto it = impl_->cache.find(key);
    if (it == impl_->cache.end()) return {};
    return std::visit(
        [](const auto& v) -> std::string {
            using V = std::decay_t<decltype(v)>;
            // Numbers go through fmt, which prints a float in its shortest form that reads back
            // the same, so 0.1f gives "0.1".
            if constexpr (std::is_same_v<V, std::string>) return v;
            else return fmt::format("{}", v);
        },
        it->second);
}

void SettingsStore::save() {
    if (!impl_->database) return;
    // Flushed first so that values accepted now are covered by the checkpoint.
    impl_->flushUnsaved();
    if (auto error = impl_->database->checkpoint()) {
        logError("SettingsStore: cannot flush {}: {}", impl_->file.string(), *error);
    }
}

bool SettingsStore::isPersistent() const { return impl_->database != nullptr; }

const std::filesystem::path& SettingsStore::file() const { return impl_->file; }

void SettingsStore::clearAll() {
    impl_->cache.clear();
    // The waiting keys go with their values; otherwise the next flush would have to discard them
    // one by one.
    impl_->unsaved.clear();
    if (!impl_->database) return;
    if (auto error = impl_->database->removeAll()) {
        logError("SettingsStore: cannot clear {}: {}", impl_->file.string(), *error);
    }
}

}  // namespace furrow
