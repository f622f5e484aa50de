#pragma once
// Text that came from outside (a script file, a web address, a player's
// input) on its way to a terminal or a log: control bytes, bytes that are not
// UTF-8 and direction overrides could clear the screen, hide what follows or
// make a line read backwards, so they are shown as escapes instead.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace furrow {

// `bytes` with every control byte (C0, DEL, C1), every byte that is not part
// of well-formed UTF-8 and every bidirectional override or isolate written
// as \xNN escapes (one per byte); \t, \n and \r as themselves escaped
// ("\t"), and a backslash doubled. Everything else is kept.
std::string escapedForTerminal(std::string_view bytes);

// Why `bytes` is not plain text, if it is not: a NUL byte, or bytes that are
// not well-formed UTF-8. Says where ("a NUL byte at line 1, byte 8").
std::optional<std::string> notPlainText(std::string_view bytes);

}  // namespace furrow
