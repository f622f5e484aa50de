#include "engine/core/JsonReader.h"

#include <fmt/format.h>

#include <vector>

namespace furrow {

namespace {

using Json = nlohmann::json;
using Event = Json::parse_event_t;

// Where the parser is inside the document, kept from the parser's events so
// that a refusal can name the object and field it happened in.
class Place {
public:
    bool onEvent(Event event, const Json& parsed) {
        switch (event) {
            case Event::object_start:
                enterElement();
                levels_.emplace_back().array = false;
                break;
            case Event::array_start:
                enterElement();
                levels_.emplace_back().array = true;
                break;
            case Event::object_end:
            case Event::array_end:
                if (!levels_.empty()) levels_.pop_back();
                break;
            case Event::key:
                if (!levels_.empty() && parsed.is_string()) levels_.back().key = parsed.get<std::string>();
                break;
            case Event::value:
                enterElement();
                labelWith(parsed);
                break;
        }
        return true;  // keep everything: this only watches
    }

    // "objects[2](Barn).components[0](Light).intensity"; the innermost array
    // index is the element being read when the parser stopped.
    std::string text() const {
        std::string out;
        for (std::size_t i = 0; i < levels_.size(); ++i) {
            const Level& l = levels_[i];
            if (l.array) {
                const bool innermost = i + 1 == levels_.size();
                out += fmt::format("[{}]", innermost ? l.index + 1 : l.index);
                continue;
            }
            if (!l.label.empty()) out += "(" + l.label + ")";
            if (!l.key.empty()) out += (out.empty() ? "" : ".") + l.key;
        }
        return out.empty() ? "the top level" : out;
    }

private:
    struct Level {
        bool array = false;
        long index = -1;     // arrays: the element last started
        std::string key;     // objects: the key last read
        std::string label;   // objects: their "name", "type", "prefab", "shape" or "model", once read
    };

    void enterElement() {
        if (!levels_.empty() && levels_.back().array) ++levels_.back().index;
    }
    // An object is easier to find by its name than by its index.
    void labelWith(const Json& parsed) {
        if (levels_.empty() || levels_.back().array || !parsed.is_string()) return;
        Level& l = levels_.back();
        if (l.label.empty() &&
            (l.key == "name" || l.key == "type" || l.key == "prefab" || l.key == "shape" || l.key == "model"))
            l.label = parsed.get<std::string>();
    }

    std::vector<Level> levels_;
};

}  // namespace

std::string JsonReader::lineAndColumn(std::string_view text, std::size_t byte) {
    std::size_t line = 1, col = 1;
    for (std::size_t i = 0; i < byte && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            col = 1;
        } else {
            ++col;
        }
    }
    return fmt::format("line {}, column {}", line, col);
}

std::variant<Json, std::string> JsonReader::parse(std::string_view text) {
    // Nearly every document is good: parse it without watching, which costs
    // about half of the watched parse (no callback per value, no copy of
    // every key). Only a document that fails is read again with the watcher,
    // which meets the same fault at the same byte and can say where it is.
    try {
        return Json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/true, /*ignore_comments=*/true);
    } catch (const Json::exception&) {
        return explainFailure(text);
    }
}

std::variant<Json, std::string> JsonReader::explainFailure(std::string_view text) {
    Place place;
    Json::parser_callback_t watch = [&place](int, Event event, Json& parsed) { return place.onEvent(event, parsed); };
    try {
        return Json::parse(text.begin(), text.end(), watch, /*allow_exceptions=*/true, /*ignore_comments=*/true);
    } catch (const Json::parse_error& e) {
        return fmt::format("malformed JSON at {} (in {})", lineAndColumn(text, e.byte == 0 ? 0 : e.byte - 1),
                           place.text());
    } catch (const Json::out_of_range& e) {
        // A number that does not fit a double (1e400): the parser says which.
        std::string what = e.what();
        constexpr std::string_view kOverflow = "number overflow parsing '";
        if (auto from = what.find(kOverflow); from != std::string::npos) {
            std::string number = what.substr(from + kOverflow.size());
            if (!number.empty() && number.back() == '\'') number.pop_back();
            what = number + " is out of range (numbers are at most about 1.8e308)";
        }
        return fmt::format("at {}: {}", place.text(), what);
    } catch (const Json::exception& e) {
        return fmt::format("at {}: {}", place.text(), e.what());
    }
}

}  // namespace furrow
