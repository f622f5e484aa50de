#pragma once
// Numbers a script writes into a field, checked against what the field can
// hold before the scene-data reader sees them: the reader would wrap an int
// past 32 bits (99999999999 became 1215752191) and stop the game on a number
// no double holds (1e400). Scene files are checked by the loader itself; this
// is the scenario driver's own guard for `set`.
#include <optional>
#include <string>
#include <string_view>

namespace furrow {

struct FieldType;

// Nothing when every number in `text` (scene-data text: a number, a list, an
// object of fields) fits where it would go in a field of type `type`;
// otherwise what does not fit.
std::optional<std::string> fieldNumbersOutOfRange(const FieldType& type, std::string_view text);

}  // namespace furrow
