#include "engine/settings/SettingsStore.h"

#include <fmt/format.h>

#include <chrono>
#include <functional>
#include <optional>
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
    std::size_t operator()(std::string_view key) const noexcept { return std::hash<std::string_view>{}(key); }
};

using Cache = std::unordered_map<std::string, SettingsValue, KeyHash, std::equal_to<>>;

template <typename T>
const T* lookup(const Cache& cache, std::string_view key) {
    const auto found = cache.find(key);
    return found == cache.end() ? nullptr : std::get_if<T>(&found->second);
}

}  // namespace

struct SettingsStore::Impl {
    std::filesystem::path file;
    Cache cache;
    // Empty when the store lives in memory only.
    std::unique_ptr<SettingsDatabase> database;
    // Set after a write failed, so a full disk logs one error, not one per write.
    bool writesFailing = false;

    void open();
    bool tryOpen();
    void adopt(SettingsDatabase::Opened opened);
    void put(std::string_view key, SettingsValue value);
};

void SettingsStore::Impl::adopt(SettingsDatabase::Opened opened) {
    database = std::move(opened.database);
    for (auto& [key, value] : opened.rows) cache.insert_or_assign(std::move(key), std::move(value));
}

// One attempt; returns true when the file was damaged and has been moved
// aside, so that a second attempt can start a fresh store in its place.
bool SettingsStore::Impl::tryOpen() {
    auto result = SettingsDatabase::open(file);
    if (auto* opened = std::get_if<SettingsDatabase::Opened>(&result)) {
        adopt(std::move(*opened));
        return false;
    }
    const auto& error = std::get<SettingsDatabase::OpenError>(result);
    if (error.failure == SettingsDatabase::Failure::Unavailable) {
        logError("SettingsStore: cannot use {} ({}); settings will not be kept after this run", file.string(),
                 error.reason);
        return false;
    }
    auto moved = quarantineStoreFile(file, std::chrono::system_clock::now());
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
    if (tryOpen()) tryOpen();
}

void SettingsStore::Impl::put(std::string_view key, SettingsValue value) {
    auto found = cache.find(key);
    SettingsValue& slot = found != cache.end() ? found->second : cache[std::string(key)];
    slot = std::move(value);
    if (!database) return;
    const std::optional<std::string> error = database->write(key, slot);
    if (error && !writesFailing) {
        logError("SettingsStore: cannot write \"{}\" to {}: {}", key, file.string(), *error);
    } else if (!error && writesFailing) {
        logInfo("SettingsStore: writing to {} works again", file.string());
    }
    writesFailing = error.has_value();
}

SettingsStore::SettingsStore(const std::filesystem::path& file) : impl_(std::make_unique<Impl>()) {
    impl_->file = file;
    impl_->open();
}

SettingsStore::SettingsStore(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

SettingsStore SettingsStore::memoryOnly() { return SettingsStore(std::make_unique<Impl>()); }

SettingsStore::~SettingsStore() = default;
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

void SettingsStore::setFloat(std::string_view key, float value) {
    impl_->put(key, SettingsValue(std::in_place_type<float>, value));
}

void SettingsStore::setString(std::string_view key, std::string_view value) {
    impl_->put(key, SettingsValue(std::in_place_type<std::string>, value));
}

bool SettingsStore::hasKey(std::string_view key) const { return impl_->cache.find(key) != impl_->cache.end(); }

std::string SettingsStore::getText(std::string_view key) const {
    auto it = impl_->cache.find(key);
    if (it == impl_->cache.end()) return {};
    return std::visit(
        [](const auto& v) -> std::string {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, std::string>) return v;
            else return fmt::format("{}", v);
        },
        it->second);
}

void SettingsStore::save() {
    if (!impl_->database) return;
    if (auto error = impl_->database->checkpoint()) {
        logError("SettingsStore: cannot flush {}: {}", impl_->file.string(), *error);
    }
}

bool SettingsStore::isPersistent() const { return impl_->database != nullptr; }

const std::filesystem::path& SettingsStore::file() const { return impl_->file; }

void SettingsStore::clearAll() {
    impl_->cache.clear();
    if (!impl_->database) return;
    if (auto error = impl_->database->removeAll()) {
        logError("SettingsStore: cannot clear {}: {}", impl_->file.string(), *error);
    }
}

}  // namespace furrow
