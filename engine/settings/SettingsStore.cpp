/*
 * Serves typed settings from memory and, when a usable file is open, mirrors writes to it. Opening
 * fills the cache with the file's rows; lookups then go through the open transaction steps, newest
 * first, before the cache. A write outside a transaction goes to the cache and the file at once.
 * Inside one it stays in the top step and reaches the cache when the outermost step commits. When
 * the file refuses a write, play goes on in memory and the key waits in a set of unsaved keys for
 * a later write, save or shutdown.
 */
#include "engine/settings/SettingsStore.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <limits>
#include <optional>
#include <set>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/platform/Log.h"
#include "engine/settings/SettingsDatabase.h"
#include "engine/settings/SettingsValue.h"
#include "engine/settings/StoreQuarantine.h"

namespace furrow {
namespace {

// Lets the cache be searched with a string_view without building a string.
struct KeyHash {
    using is_transparent = void;
    // Stored strings convert to a view here, so a key hashes the same whether it is stored or
    // searched for. The transparent equality in Cache is needed as well for the lookup to skip
    // building a string.
    std::size_t operator()(std::string_view key) const noexcept { return std::hash<std::string_view>{}(key); }
};

using Cache = std::unordered_map<std::string, SettingsValue, KeyHash, std::equal_to<>>;
using KeySet = std::set<std::string, std::less<>>;

// The case numbers follow the order of the alternatives in SettingsValue, so a change to that
// order must be made here too.
const char* kindName(const SettingsValue& value) {
    switch (value.index()) {
        case 0: return "an int";
        case 1: return "a float";
        default: return "a text";
    }
}

std::string shown(const SettingsValue& value) {
    return std::visit(
        [](const auto& v) -> std::string {
            using V = std::decay_t<decltype(v)>;
            // Text is quoted and cut to its first 40 bytes, so that a long value cannot flood a
            // log line; a shorter one is shown whole.
            if constexpr (std::is_same_v<V, std::string>) return fmt::format("\"{}\"", v.substr(0, 40));
            else return fmt::format("{}", v);
        },
        value);
}

// Why `value` cannot be the int a rule asks for; nothing when it can.
std::optional<std::string> refusal(const SettingsValue& value, const IntRule& rule) {
    const auto* i = std::get_if<std::int32_t>(&value);
    // Type and range must both fit. With a rule from 0 to 99, an int 120 and a float 5.0 are both
    // refused, the latter even though its number lies in the range.
    if (i && rule.allows(*i)) return std::nullopt;
    return fmt::format("{} {}, not an int from {} to {}", kindName(value), shown(value), rule.min, rule.max);
}

// Takes 64 bits so that a sum of two ints arrives unwrapped: 2147483647 + 1 comes in as 2147483648
// and leaves as the rule's maximum. The rule's min must not exceed its max, as std::clamp
// requires.
std::int32_t clampToRule(std::int64_t value, const IntRule& rule) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, rule.min, rule.max));
}

}  // namespace

// Held through a shared_ptr by the store, while a Transaction and a deferred save lock a weak
// reference to it and do nothing once it is gone.
struct SettingsStore::Impl {
    std::filesystem::path file;
    Options options;
    // Holds no value of a transaction still open: those wait in `steps`, which is why a rollback
    // has nothing to undo here.
    Cache cache;
    // Empty when the store lives in memory only.
    std::unique_ptr<SettingsDatabase> database;
    // Why this run's progress is not kept. It stays empty for a store that was made without a
    // file.
    std::optional<std::string> notKept;
    // Keys whose value in memory is newer than the file's: their write failed
    // and is tried again with the next write and on save(), all in one
    // transaction so that an action's keys still arrive together.
    KeySet unsaved;
    // Set after a write failed, so a full disk logs one error, not one per write.
    bool writesFailing = false;
    // Keys whose refused value has been logged once already (until written).
    mutable KeySet reported;

    // One open transaction: what it wrote (the newest value of each key, read
    // before the cache) and what runs once it is in the file.
    struct Step {
        std::uint64_t serial = 0;  // tells a Transaction its own step from a later one at the same depth
        // Also what survives when the file's transaction is dropped midway: the values are still
        // here to be committed to memory.
        Cache writes;
        std::vector<std::function<void()>> after;
    };
    std::vector<Step> steps;  // outermost first
    // Goes up with each step begun and is not reset, so two steps of one store do not share a
    // serial.
    std::uint64_t nextSerial = 1;
    // The file's own transaction behind `steps` is open; false outside one,
    // and once a write inside it failed (the action then goes on in memory
    // and is written whole later, like any refused write).
    bool sqlLive = false;

    ~Impl();
    void open();
    bool tryOpen();
    void adopt(SettingsDatabase::Opened opened);
    const SettingsValue* find(std::string_view key) const;
    void report(std::string_view key, const std::string& what, std::string_view outcome) const;

    void put(std::string_view key, SettingsValue value);
    void begin();
    void commitTop();
    void rollbackTop();
    void dropSql(std::string_view key, const std::string& error);
    void writeUnsavedInside(const Cache& writes);
    void kept();
    std::int32_t currentInt(std::string_view key, const IntRule& rule);
    std::optional<std::int32_t> change(std::string_view key, const IntRule& rule,
                                       const std::function<std::optional<std::int64_t>(std::int32_t)>& next);
    void written(std::string_view key, const std::optional<std::string>& error);
    void failed(std::string_view key, const std::string& error);
    void flushUnsaved();
};

void SettingsStore::Impl::adopt(SettingsDatabase::Opened opened) {
    database = std::move(opened.database);
    // Moves the strings out of the rows but leaves the vector's length alone, so the counts logged
    // below are still right.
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
    // In this case `database` is null while the cache is filled: reads work as usual, and writes
    // stay in memory without being queued as unsaved.
    if (opened.readOnlyBecause) {
        notKept = *opened.readOnlyBecause;
        logError("SettingsStore: {} is read-only; read {} settings from it, but progress of this run will not be kept "
                 "({}; the file is left as it is)",
                 file.string(), opened.rows.size(), *opened.readOnlyBecause);
    }
}

// One attempt; returns true when the file was damaged and has been moved
// aside, so that a second attempt can start a fresh store in its place.
bool SettingsStore::Impl::tryOpen() {
    // The return value asks for a retry and does not tell success: a store that opened well
    // returns false, just as an unavailable one does.
    auto result = SettingsDatabase::open(file, options);
    if (auto* opened = std::get_if<SettingsDatabase::Opened>(&result)) {
        adopt(std::move(*opened));
        return false;
    }
    const auto& error = std::get<SettingsDatabase::OpenError>(result);
    // Returns before the quarantine step below, because a file that is locked or not permitted may
    // be perfectly good and must stay in place.
    if (error.failure == SettingsDatabase::Failure::Unavailable) {
        notKept = fmt::format("the saved progress cannot be read ({})", error.reason);
        logError("SettingsStore: cannot use {} ({}); the file is left as it is, and progress of this run will not be "
                 "kept",
                 file.string(), error.reason);
        return false;
    }
    auto moved = quarantineStoreFile(file, std::chrono::system_clock::now());
    if (const auto* why = std::get_if<std::string>(&moved)) {
        notKept = "the saved progress is damaged and could not be moved aside";
        logError("SettingsStore: {} is damaged ({}) and {}; settings will not be kept after this run",
                 file.string(), error.reason, *why);
        // The damaged file is still at its path, so a second attempt would only meet it again. The
        // run goes on in memory.
        return false;
    }
    logError("SettingsStore: {} is damaged ({}); moved it to {} and started a fresh store", file.string(),
             error.reason, std::get<std::filesystem::path>(moved).string());
    return true;
}

void SettingsStore::Impl::open() {
    // The second result is ignored on purpose, which limits opening to two attempts.
    if (tryOpen()) tryOpen();
}

// An inner step hides an outer one, and both hide the cache. The pointer leads into one of those
// maps, so it must not be kept past a later write or the end of a step.
const SettingsValue* SettingsStore::Impl::find(std::string_view key) const {
    for (auto step = steps.rbegin(); step != steps.rend(); ++step)
        if (auto found = step->writes.find(key); found != step->writes.end()) return &found->second;
    auto found = cache.find(key);
    return found == cache.end() ? nullptr : &found->second;
}

// Const, with `reported` mutable, so that plain reads can log. A key read every frame gives one
// line until put() writes it and clears the mark.
void SettingsStore::Impl::report(std::string_view key, const std::string& what, std::string_view outcome) const {
    if (reported.contains(key)) return;
    reported.emplace(key);
    logError("SettingsStore: \"{}\" holds {}; {}", key, what, outcome);
}

void SettingsStore::Impl::put(std::string_view key, SettingsValue value) {
    // A new value gets a fresh chance to be reported. The entry is found first and erased by
    // iterator, since the lookup accepts a string_view.
    if (auto seen = reported.find(key); seen != reported.end()) reported.erase(seen);
    if (!steps.empty()) {
        auto& writes = steps.back().writes;
        auto found = writes.find(key);
        SettingsValue& slot = found != writes.end() ? found->second : writes[std::string(key)];
        slot = std::move(value);
        // Sent to the file's transaction right away, not at commit, so that currentInt() reading
        // from the file sees what this action has already written. If that fails, the slot above
        // still holds the value.
        if (sqlLive)
            if (auto error = database->write(key, slot)) dropSql(key, *error);
        return;
    }
    auto found = cache.find(key);
    SettingsValue& slot = found != cache.end() ? found->second : cache[std::string(key)];
    // Memory takes the value before the file is tried. If the write is refused, reads still give
    // the new value, and flushUnsaved() later finds it in the cache.
    slot = std::move(value);
    if (!database) return;
    written(key, database->write(key, slot));
}

void SettingsStore::Impl::begin() {
    // Only the outermost step opens the file's transaction; a nested one becomes a savepoint named
    // by the number of steps already open, so the first nested step gets 1. commitTop() and
    // rollbackTop() count after their pop and so arrive at the same number.
    if (steps.empty() && database) {
        auto error = database->begin();
        sqlLive = !error;
        if (error) failed("", *error);
    } else if (sqlLive) {
        if (auto error = database->savepoint(static_cast<int>(steps.size()))) dropSql("", *error);
    }
    // Added even when the file refused to begin, because the action then runs in memory and its
    // caller still needs a step to end.
    steps.emplace_back().serial = nextSerial++;
}

// The file's transaction cannot go on: what the action wrote so far stays in
// the open steps and reaches the file whole later.
void SettingsStore::Impl::dropSql(std::string_view key, const std::string& error) {
    // Undoes everything sent to the file since the outermost begin, including what nested steps
    // wrote. With sqlLive false, the later puts, commits and rollbacks of this action leave the
    // file alone.
    database->rollback();
    sqlLive = false;
    failed(key, error);
}

// Writes refused earlier go into the same transaction as this action.
void SettingsStore::Impl::writeUnsavedInside(const Cache& writes) {
    for (const std::string& key : unsaved) {
        // This action has already sent a newer value for the key. If the cache still holds 5 from
        // a refused write and the action wrote 8, writing the cached 5 now would overwrite the 8,
        // as the cache is only updated after the commit.
        if (writes.contains(key)) continue;
        const auto value = cache.find(key);
        if (value == cache.end()) continue;
        if (auto error = database->write(key, value->second)) return dropSql(key, *error);
    }
}

void SettingsStore::Impl::commitTop() {
    // Taken off the stack before anything else, so that steps.size() below is the depth the step
    // was begun at and empty means it was the outermost.
    Step step = std::move(steps.back());
    steps.pop_back();
    if (!steps.empty()) {
        if (sqlLive)
            if (auto error = database->release(static_cast<int>(steps.size()))) dropSql("", *error);
        // The inner value wins over one the outer step wrote earlier: 5 outside and 7 inside
        // leaves 7. It is still provisional, and a rollback of the outer step drops it together
        // with the inner step's actions.
        for (auto& [key, value] : step.writes) steps.back().writes.insert_or_assign(key, std::move(value));
        for (auto& action : step.after) steps.back().after.push_back(std::move(action));
        return;
    }
    bool inFile = false;
    if (sqlLive) {
        writeUnsavedInside(step.writes);
        // Checked again because writeUnsavedInside() may have dropped the file's transaction, and
        // then there is nothing left to commit.
        if (sqlLive) {
            if (auto error = database->commit()) dropSql("", *error);
            else inFile = true;
        }
        sqlLive = false;
    }
    // Copied, not moved, and done whether or not the file took the commit. Keys marked unsaved
    // below need their value in the cache, since flushUnsaved() reads it from there.
    for (auto& [key, value] : step.writes) cache.insert_or_assign(key, value);
    if (inFile) kept();
    else if (database)
        for (const auto& [key, value] : step.writes) unsaved.insert(key);
    // Comes last, when the step is off the stack and the cache is up to date, so an action can
    // read the new values or begin a transaction of its own.
    for (auto& action : step.after) action();
}

// May only follow a commit that went through writeUnsavedInside(); otherwise clearing the set
// would forget writes the file never received.
void SettingsStore::Impl::kept() {
    unsaved.clear();  // written inside the same transaction
    if (writesFailing) {
        logInfo("SettingsStore: writing to {} works again; nothing was lost", file.string());
        writesFailing = false;
    }
}

// Dropping the step discards its writes and its after-commit actions together. The file then goes
// back to the matching savepoint, or gives up its whole transaction when no step is left.
void SettingsStore::Impl::rollbackTop() {
    steps.pop_back();
    if (!sqlLive) return;
    if (!steps.empty()) {
        database->rollbackTo(static_cast<int>(steps.size()));
        return;
    }
    database->rollback();
    sqlLive = false;
}

// The int under `key` as this transaction finds it: from the file while the
// file's transaction is open (another copy may have changed it since this
// run read it), else from memory. A refused value counts as the fallback,
// and its row is set aside so that the write that follows replaces no data.
std::int32_t SettingsStore::Impl::currentInt(std::string_view key, const IntRule& rule) {
    // An unsaved key is skipped because its row in the file is older than the value in memory. If
    // the read fails, the file's transaction is dropped and the lookup falls through to memory
    // below.
    if (sqlLive && !unsaved.contains(key)) {
        auto read = database->read(key);
        if (read.error) {
            dropSql(key, *read.error);
        } else if (!read.row) {
            // The cache is not asked here: within the file's transaction, a missing row counts as
            // a missing setting even if this run loaded one earlier.
            return rule.fallback;
        } else {
            const auto* value = std::get_if<SettingsValue>(&*read.row);
            // Two kinds of bad row meet here: one that reads as a value the rule refuses, and one
            // that could not be read as a value at all and brings its own reason.
            const std::optional<std::string> why =
                value ? refusal(*value, rule) : std::optional<std::string>(std::get<std::string>(*read.row));
            if (!why) return std::get<std::int32_t>(*value);
            if (auto error = database->setAsideRow(key, *why)) dropSql(key, *error);
            // An earlier read may already have logged this key as refused. Clearing the mark lets
            // the message about starting again through as well.
            reported.erase(std::string(key));
            report(key, *why,
                   fmt::format("moved it to the settings_quarantine table of {}; it starts again from {}",
                               file.string(), rule.fallback));
            return rule.fallback;
        }
    }
    const SettingsValue* value = find(key);
    if (!value) return rule.fallback;
    if (auto why = refusal(*value, rule)) {
        report(key, *why, fmt::format("it starts again from {}", rule.fallback));
        return rule.fallback;
    }
    return std::get<std::int32_t>(*value);
}

std::optional<std::int32_t> SettingsStore::Impl::change(
    std::string_view key, const IntRule& rule, const std::function<std::optional<std::int64_t>(std::int32_t)>& next) {
    // Begun before the value is read, so that reading, deciding and writing fall in one write
    // transaction and another copy of the game cannot change the row in between. Inside an outer
    // action this is a savepoint instead.
    begin();
    const auto wanted = next(currentInt(key, rule));
    // Even when nothing is taken, a refused row stays set aside.
    if (!wanted) {
        commitTop();
        return std::nullopt;
    }
    // The clamped number is both stored and returned. With a rule from 0 to 100, 95 plus 10 asks
    // for 105, and the caller gets 100.
    const std::int32_t value = clampToRule(*wanted, rule);
    put(key, SettingsValue(std::in_place_type<std::int32_t>, value));
    commitTop();
    return value;
}

// `key` is empty when the failure belongs to the transaction and not to one setting; the message
// then names only the file. The flag is set after the check, so the first failure of a streak is
// the one logged.
void SettingsStore::Impl::failed(std::string_view key, const std::string& error) {
    if (!writesFailing)
        logError("SettingsStore: cannot write {}to {}: {}; it stays in memory and is tried again with the next write",
                 key.empty() ? std::string() : fmt::format("\"{}\" ", key), file.string(), error);
    writesFailing = true;
}

void SettingsStore::Impl::written(std::string_view key, const std::optional<std::string>& error) {
    if (error) {
        unsaved.emplace(key);
        failed(key, *error);
        return;
    }
    // The file now has the newest value of this key, so an older refusal no longer counts. As the
    // file is taking writes again, the other waiting keys are tried at once.
    if (auto it = unsaved.find(key); it != unsaved.end()) unsaved.erase(it);
    if (!unsaved.empty()) flushUnsaved();
    // Both conditions matter: the write of this key may have worked while the flush of the others
    // failed, and then the trouble is not over.
    if (writesFailing && unsaved.empty()) {
        logInfo("SettingsStore: writing to {} works again; nothing was lost", file.string());
        writesFailing = false;
    }
}

// Needs a database, which its callers check for. Values come from the cache at this moment, so a
// key refused several times is written once with its latest value.
void SettingsStore::Impl::flushUnsaved() {
    std::vector<std::pair<std::string, SettingsValue>> rows;
    for (const std::string& key : unsaved)
        if (auto value = cache.find(key); value != cache.end()) rows.emplace_back(key, value->second);
    if (database->writeAll(rows)) return;  // still failing: keep them for later
    unsaved.clear();
}

// Steps still open are rolled back first, so an unfinished action is not kept. Committed values
// the file had refused then get one last try while the database member is still alive.
SettingsStore::Impl::~Impl() {
    while (!steps.empty()) rollbackTop();
    if (!database || unsaved.empty()) return;
    flushUnsaved();
    if (!unsaved.empty())
        logError("SettingsStore: {} settings could not be written to {} and are lost with this run",
                 unsaved.size(), file.string());
}

// ---- transactions ----

SettingsStore::Transaction::Transaction(Transaction&& other) noexcept
    : store_(std::move(other.store_)), depth_(std::exchange(other.depth_, 0)), serial_(other.serial_) {}

// Rolls back unless commit() ran first. After a commit or a move the depth is 0, and this does
// nothing.
SettingsStore::Transaction::~Transaction() { end(false); }

void SettingsStore::Transaction::commit() { end(true); }

// depth_ counts from 1, with 0 meaning already ended. Depth alone cannot identify a step: if the
// outer transaction ends and a new pair is begun, a leftover inner handle of depth 2 would match
// the new inner step, and only the serial tells them apart.
void SettingsStore::Transaction::end(bool keep) {
    const std::size_t depth = std::exchange(depth_, 0);
    auto impl = store_.lock();
    if (depth == 0 || !impl) return;
    // Already ended, when an enclosing one ended first.
    if (impl->steps.size() < depth || impl->steps[depth - 1].serial != serial_) return;
    // Ending out of order: the ones begun inside it and still open go first, unkept.
    while (impl->steps.size() > depth) {
        logError("SettingsStore: a transaction ended while one begun inside it was still open; that one is rolled "
                 "back");
        impl->rollbackTop();
    }
    if (keep) impl->commitTop();
    else impl->rollbackTop();
}

SettingsStore::Transaction SettingsStore::transaction() {
    impl_->begin();
    // Read after begin() has added the step, so the depth is that of the new step itself.
    return Transaction(impl_, impl_->steps.size(), impl_->steps.back().serial);
}

bool SettingsStore::inTransaction() const { return !impl_->steps.empty(); }

// Outside a transaction the action runs before this returns. Inside one it belongs to the
// innermost step, moves outward as steps commit, and is dropped if one of them rolls back.
void SettingsStore::afterCommit(std::function<void()> action) {
    if (impl_->steps.empty()) action();
    else impl_->steps.back().after.push_back(std::move(action));
}

// ---- the store ----

SettingsStore::SettingsStore(const std::filesystem::path& file, const Options& options)
    : impl_(std::make_shared<Impl>()) {
    impl_->file = file;
    impl_->options = options;
    impl_->open();
}

SettingsStore::SettingsStore(std::shared_ptr<Impl> impl) : impl_(std::move(impl)) {}

// Skips open(), so there is no database, and put() and save() return without touching a file.
SettingsStore SettingsStore::memoryOnly() { return SettingsStore(std::make_shared<Impl>()); }

SettingsStore::~SettingsStore() = default;
SettingsStore::SettingsStore(SettingsStore&&) noexcept = default;
SettingsStore& SettingsStore::operator=(SettingsStore&&) noexcept = default;

std::int32_t SettingsStore::getInt(std::string_view key) const { return getInt(key, 0); }

std::int32_t SettingsStore::getInt(std::string_view key, std::int32_t fallback) const {
    const SettingsValue* value = impl_->find(key);
    const auto* i = value ? std::get_if<std::int32_t>(value) : nullptr;
    // A value of another type gives the fallback silently, and no range is checked; readInt() is
    // the variant that checks a rule and logs.
    return i ? *i : fallback;
}

float SettingsStore::getFloat(std::string_view key) const { return getFloat(key, 0.0f); }

float SettingsStore::getFloat(std::string_view key, float fallback) const {
    const SettingsValue* value = impl_->find(key);
    const auto* f = value ? std::get_if<float>(value) : nullptr;
    return f ? *f : fallback;
}

std::string SettingsStore::getString(std::string_view key, std::string_view fallback) const {
    const SettingsValue* value = impl_->find(key);
    const auto* s = value ? std::get_if<std::string>(value) : nullptr;
    return s ? *s : std::string(fallback);
}

// Only reads: a refused value stays where it is, in memory and in the file, whereas addInt() and
// takeInt() go through currentInt(), which can set the row aside.
std::int32_t SettingsStore::readInt(std::string_view key, const IntRule& rule) const {
    const SettingsValue* value = impl_->find(key);
    if (!value) return rule.fallback;
    if (auto why = refusal(*value, rule)) {
        impl_->report(key, *why, fmt::format("it reads as {}", rule.fallback));
        return rule.fallback;
    }
    return std::get<std::int32_t>(*value);
}

float SettingsStore::readFloat(std::string_view key, float fallback) const {
    const SettingsValue* value = impl_->find(key);
    if (!value) return fallback;
    if (const auto* f = std::get_if<float>(value)) return *f;
    impl_->report(key, fmt::format("{} {}, not a float", kindName(*value), shown(*value)),
                  fmt::format("it reads as {}", fallback));
    return fallback;
}

std::string SettingsStore::readString(std::string_view key, std::string_view fallback) const {
    const SettingsValue* value = impl_->find(key);
    if (!value) return std::string(fallback);
    if (const auto* s = std::get_if<std::string>(value)) return *s;
    impl_->report(key, fmt::format("{} {}, not a text", kindName(*value), shown(*value)),
                  fmt::format("it reads as \"{}\"", fallback));
    return std::string(fallback);
}

void SettingsStore::setInt(std::string_view key, std::int32_t value) {
    impl_->put(key, SettingsValue(std::in_place_type<std::int32_t>, value));
}

// An out-of-range value is refused, not clamped, and the old one stays. The overload without a
// rule stores whatever it is given.
bool SettingsStore::setInt(std::string_view key, std::int32_t value, const IntRule& rule) {
    if (!rule.allows(value)) {
        logError("SettingsStore: refused to store {} under \"{}\": it holds an int from {} to {}", value, key,
                 rule.min, rule.max);
        return false;
    }
    setInt(key, value);
    return true;
}

std::int32_t SettingsStore::addInt(std::string_view key, std::int32_t delta, const IntRule& rule) {
    // The dereference holds because this lambda always returns a number, and change() comes back
    // empty only when it does not. The sum is made in 64 bits so that it cannot overflow before
    // the clamp.
    return *impl_->change(key, rule, [delta](std::int32_t current) { return std::int64_t(current) + delta; });
}

std::optional<std::int32_t> SettingsStore::takeInt(std::string_view key, std::int32_t amount, const IntRule& rule) {
    // A negative amount would turn the subtraction below into a gain.
    if (amount < 0) {
        logError("SettingsStore: cannot take {} from \"{}\": an amount taken is 0 or more", amount, key);
        return std::nullopt;
    }
    return impl_->change(key, rule, [amount, &rule](std::int32_t current) -> std::optional<std::int64_t> {
        const std::int64_t left = std::int64_t(current) - amount;
        // All or nothing: with a minimum of 0, taking 8 from 5 leaves -3 and is refused with the 5
        // untouched, while taking 5 leaves 0 and succeeds.
        if (left < rule.min) return std::nullopt;
        return left;
    });
}

void SettingsStore::setFloat(std::string_view key, float value) {
    impl_->put(key, SettingsValue(std::in_place_type<float>, value));
}

void SettingsStore::setString(std::string_view key, std::string_view value) {
    impl_->put(key, SettingsValue(std::in_place_type<std::string>, value));
}

// Counts a key written in a transaction still open, and one whose value has an unexpected type.
bool SettingsStore::hasKey(std::string_view key) const { return impl_->find(key) != nullptr; }

// A missing key and a stored empty text both give an empty string; hasKey() tells them apart.
std::string SettingsStore::getText(std::string_view key) const {
    const SettingsValue* value = impl_->find(key);
    if (!value) return {};
    return std::visit(
        [](const auto& v) -> std::string {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, std::string>) return v;
            else return fmt::format("{}", v);
        },
        *value);
}

void SettingsStore::save() {
    if (!impl_->database) return;
    // Asked for inside an action (a reward's claim): once the action is in the file.
    if (!impl_->steps.empty()) {
        // The action is stored inside Impl, so a shared_ptr here would keep Impl alive through
        // itself. The steps are checked again when it runs, since an action that ran before it may
        // have left a new transaction open.
        impl_->steps.back().after.push_back([impl = std::weak_ptr<Impl>(impl_)] {
            if (auto live = impl.lock(); live && live->steps.empty() && live->database) SettingsStore::saveNow(*live);
        });
        return;
    }
    saveNow(*impl_);
}

// Callers make sure there is a database and no open step. Waiting keys are written first, so that
// the checkpoint covers them too.
void SettingsStore::saveNow(Impl& impl) {
    if (!impl.unsaved.empty()) impl.flushUnsaved();
    if (auto error = impl.database->checkpoint()) logError("SettingsStore: cannot flush {}: {}", impl.file.string(), *error);
}

// False for a memory-only store and also when the file was unreadable or only readable;
// notKeptBecause() has the reason in the latter cases.
bool SettingsStore::isPersistent() const { return impl_->database != nullptr; }

const std::optional<std::string>& SettingsStore::notKeptBecause() const { return impl_->notKept; }

const std::filesystem::path& SettingsStore::file() const { return impl_->file; }

void SettingsStore::clearAll() {
    impl_->cache.clear();
    // With the cache emptied, waiting keys have no value left to write, so they are forgotten as
    // well.
    impl_->unsaved.clear();
    if (!impl_->database) return;
    if (auto error = impl_->database->removeAll()) {
        logError("SettingsStore: cannot clear {}: {}", impl_->file.string(), *error);
    }
}

}  // namespace furrow
