/*
 * Decides once, as the scene starts, whether the notice layer shows, and puts the settings store's
 * reason in its line.
 */
#include "game/frontend/ProgressNotice.h"

#include <cctype>
#include <string>

#include "game/state/Prefs.h"

namespace furrow::game {

void ProgressNotice::reflect(Reflector<ProgressNotice>& r) {
    r.field("noticeLayer", &ProgressNotice::noticeLayer).field("reasonText", &ProgressNotice::reasonText);
}

void ProgressNotice::onStart() {
    const auto why = Prefs::notKeptBecause();
    setActive(noticeLayer, why.has_value());
    if (!why) return;
    std::string line = *why;
    // toupper takes only unsigned char values or EOF, hence the cast; an empty reason has no first
    // letter to raise.
    if (!line.empty()) line.front() = static_cast<char>(std::toupper(static_cast<unsigned char>(line.front())));
    setText(reasonText, line);
}

}  // namespace furrow::game
