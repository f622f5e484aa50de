#pragma once
// Parses the JSON text of one data file (scenes, prefabs, data assets,
// models) and, when the text is refused, says where: the line and column and
// the place inside the document ("objects[2](Barn).components[0](Light).intensity"),
// so that a number out of range or a stray comma names the object and field.
//
// nlohmann-json reports a malformed document, a number that does not fit a
// double (1e400) and a few other faults as different exception types; this
// is the one place that turns every one of them into a message. Its parser
// keeps its own stack on the heap, so deep nesting cannot overflow the
// process stack here; callers that walk the result recursively keep their
// own depth limit.
#include <nlohmann/json.hpp>

#include <string>
#include <string_view>
#include <variant>

namespace furrow {

class JsonReader {
public:
    using Json = nlohmann::json;

    // The parsed document (comments allowed), or "line L, column C: <what>
    // at <place>" when it is refused.
    static std::variant<Json, std::string> parse(std::string_view text);

    // "line L, column C" of a byte offset, for messages.
    static std::string lineAndColumn(std::string_view text, std::size_t byte);

private:
    // The refusal message for a document the plain parse refused, from a
    // second parse that watches where it is.
    static std::variant<Json, std::string> explainFailure(std::string_view text);
};

}  // namespace furrow
