/*
 * Turns events into JSON lines, appends them to a pair of size-bounded files and reads them back.
 * A write opens the spool on first use: open() mends the tail of the current file, then hands it
 * to a rotating sink that stays open for later writes. lineOf() and parse() are the two halves of
 * one format, so a change to either needs the other. read() works from the folder alone and needs
 * no spool object. A failed open shuts the spool for good, while a failed write leaves it open.
 */
#include "kits/analytics/EventSpool.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <spdlog/sinks/rotating_file_sink.h>

#include "engine/platform/Log.h"

namespace furrow::kits::analytics {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

// spdlog's rotating file sink does the rotation: one older file, each half the bound.
struct EventSpool::File {
    // The _st sink takes no lock, so a spool must be used from one thread at a time.
    spdlog::sinks::rotating_file_sink_st sink;
    // The 1 is the number of older files kept; false means no rotation on opening, so a new run
    // carries on in the same file.
    File(const fs::path& path, std::uint64_t segmentBytes) : sink(path.string(), segmentBytes, 1, false) {
        // Only the message is written; spdlog's usual time and level prefix would make the line
        // invalid JSON.
        sink.set_pattern("%v");
    }
};

EventSpool::EventSpool(fs::path folder, std::uint64_t maxBytes) : folder_(std::move(folder)), maxBytes_(maxBytes) {}
EventSpool::~EventSpool() = default;

void EventSpool::failed(std::string_view what) {
    if (reported_) return;
    reported_ = true;
    logError("analytics: the event spool in {} {}; events are not kept", folder_.string(), what);
}

namespace {
// A line cut short by an earlier run (a full disk) is ended, so the next
// line is not glued to it and lost with it.
void endLastLine(const fs::path& path) {
    // Opening for both in and out does not create a missing file, and ate puts the position at the
    // end, so tellg() gives the size.
    std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary | std::ios::ate);
    if (!f || f.tellg() <= 0) return;
    f.seekg(-1, std::ios::end);
    if (f.get() != '\n') {
        f.seekp(0, std::ios::end);
        f.put('\n');
    }
}
}  // namespace

bool EventSpool::open() {
    if (file_) return true;
    if (shut_) return false;
    endLastLine(folder_ / kFileName);
    try {
        // A bound of 1000 gives segments of 500 bytes; the floor of 1 keeps a bound of 0 or 1 from
        // giving a size of zero.
        file_ = std::make_unique<File>(folder_ / kFileName, std::max<std::uint64_t>(maxBytes_ / 2, 1));
        return true;
    } catch (const std::exception& e) {
        shut_ = true;
        failed(fmt::format("cannot be opened ({})", e.what()));
        return false;
    }
}

bool EventSpool::write(const SpoolEvent& event) {
    if (!open()) return false;
    const std::string line = lineOf(event);
    try {
        file_->sink.log(spdlog::details::log_msg(spdlog::string_view_t(), spdlog::level::info, line));
        file_->sink.flush();
        return true;
    } catch (const std::exception& e) {
        // shut_ stays false here, so the next event is tried again.
        failed(fmt::format("cannot be written ({})", e.what()));
        return false;
    }
}

void EventSpool::clear() {
    // The sink is closed before its files are removed; the next write opens a fresh one.
    file_.reset();
    std::error_code ec;
    fs::remove(folder_ / kFileName, ec);
    fs::remove(folder_ / kOlderFileName, ec);
}

std::string EventSpool::lineOf(const SpoolEvent& event) {
    Json params = Json::object();
    for (const Parameter& p : event.params) std::visit([&](const auto& v) { params[p.name] = v; }, p.value);
    Json line = {{"time", event.time}, {"name", event.name}, {"params", std::move(params)}, {"session", event.session}};
    // Text a player typed could hold bytes that are not UTF-8: they are replaced, never a reason to lose the line.
    return line.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::optional<SpoolEvent> EventSpool::parse(std::string_view line) {
    const Json j = Json::parse(line, nullptr, /*allow_exceptions=*/false);
    if (!j.is_object()) return std::nullopt;
    // The pointer leads into j, so it is valid only while j lives.
    const auto text = [&](const char* key) -> const std::string* {
        auto it = j.find(key);
        return it != j.end() && it->is_string() ? it->get_ptr<const std::string*>() : nullptr;
    };
    const std::string *time = text("time"), *name = text("name"), *session = text("session");
    auto params = j.find("params");
    if (!time || !name || !session || params == j.end() || !params->is_object()) return std::nullopt;
    SpoolEvent e{*time, *name, {}, *session};
    for (const auto& [key, value] : params->items()) {
        // Integers are tested first because is_number() is true for them too: 3 comes back as an
        // integer, 3.0 as a double.
        if (value.is_number_integer()) e.params.emplace_back(key, value.get<std::int64_t>());
        else if (value.is_number()) e.params.emplace_back(key, value.get<double>());
        else if (value.is_string()) e.params.emplace_back(key, value.get<std::string>());
        else return std::nullopt;
    }
    return e;
}

EventSpool::Contents EventSpool::read(const fs::path& folder) {
    Contents out;
    // The older file is read first, which keeps the events oldest first; a missing file simply
    // yields no lines.
    for (std::string_view name : {kOlderFileName, kFileName}) {
        std::ifstream in(folder / name, std::ios::binary);
        for (std::string line; std::getline(in, line);) {
            if (line.empty()) continue;
            if (auto e = parse(line)) out.events.push_back(std::move(*e));
            else ++out.unreadable;
        }
    }
    return out;
}

}  // namespace furrow::kits::analytics
