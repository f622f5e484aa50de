#include "game/analytics/ScreenEventNames.h"

#include <fmt/format.h>
#include <limits>

#include "game/state/PrefKeys.h"

namespace furrow::game::eventNames {

int modeNow() { return keys::CurrentMode.get(); }
// A level index past the int range cannot wrap to a negative number.
int levelNow() {
    const int index = keys::SelectedLevel.get();
    return index == std::numeric_limits<int>::max() ? index : index + 1;
}

std::string levelEvent(int mode, int level, std::string_view what) { return fmt::format("Mode_{}_Level_{}_{}", mode, level, what); }
std::string levelEventNow(std::string_view what) { return levelEvent(modeNow(), levelNow(), what); }

}  // namespace furrow::game::eventNames
