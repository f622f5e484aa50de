/*
 * Walks parsed JSON alongside the type of the field it is meant for and reports the first number
 * that the field's int or float cannot hold. outOfRange() recurses through lists and structs down
 * to the two number checks; a shape that does not match the type is passed over without an error.
 */
#include "engine/script/FieldNumbers.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <cfloat>
#include <climits>
#include <cmath>

#include "engine/core/Reflect.h"

namespace furrow {

namespace {

using nlohmann::json;

std::optional<std::string> intOutOfRange(const json& j) {
    if (!j.is_number_integer()) return std::nullopt;  // the reader refuses anything else itself
    // Unsigned values are compared as unsigned, because a huge one read as int64 could turn
    // negative and seem to fit.
    const bool fits = j.is_number_unsigned() ? j.get<std::uint64_t>() <= static_cast<std::uint64_t>(INT_MAX)
                                             : j.get<std::int64_t>() >= INT_MIN && j.get<std::int64_t>() <= INT_MAX;
    if (fits) return std::nullopt;
    return fmt::format("{} is out of range for an int ({} to {})", j.dump(), INT_MIN, INT_MAX);
}

std::optional<std::string> floatOutOfRange(const json& j) {
    // Whole numbers are checked here too. 1e39 fits a double but exceeds FLT_MAX, about 3.4e38, so
    // it is refused.
    if (!j.is_number() || std::abs(j.get<double>()) <= FLT_MAX) return std::nullopt;
    return fmt::format("{} is out of range for a float (up to {:g} either way)", j.dump(), FLT_MAX);
}

std::optional<std::string> outOfRange(const FieldType& t, const json& j) {
    auto each = [&](const FieldType& element) -> std::optional<std::string> {
        if (!j.is_array()) return std::nullopt;
        for (const json& item : j)
            if (auto e = outOfRange(element, item)) return e;
        return std::nullopt;
    };
    switch (t.kind) {
        case FieldKind::Int:
        case FieldKind::Enum: return intOutOfRange(j);
        case FieldKind::Float: return floatOutOfRange(j);
        case FieldKind::Vec2:
        case FieldKind::Vec3:
        case FieldKind::Vec4:
        case FieldKind::Quat: return each(*fieldTypeOf<float>());
        case FieldKind::Array: return each(*t.element);
        case FieldKind::Struct: {
            if (!j.is_object()) return std::nullopt;
            const TypeInfo* info = t.structInfo();
            // Keys that the struct has no field for are skipped, as there is no type to check them
            // against.
            for (const auto& [key, value] : j.items())
                if (const FieldInfo* f = info->findField(key))
                    if (auto e = outOfRange(*f->type, value)) return e;
            return std::nullopt;
        }
        default: return std::nullopt;
    }
}

}  // namespace

std::optional<std::string> fieldNumbersOutOfRange(const FieldType& type, std::string_view text) {
    json j;
    // out_of_range derives from json::exception, so it must be caught first; otherwise 1e400 would
    // pass as a bare word.
    try {
        j = json::parse(text);
    } catch (const json::out_of_range&) {
        return fmt::format("{} holds a number too large to store", text);
    } catch (const json::exception&) {
        return std::nullopt;  // not JSON: a bare word, read as text
    }
    return outOfRange(type, j);
}

}  // namespace furrow
