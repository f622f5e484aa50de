#include "game/frontend/LoadingPanels.h"

#include <cmath>

#include <fmt/format.h>

namespace furrow::game {

std::optional<float> timedFillStep(bool isLoading, const Ref<Object>& loadingPanel, const Ref<Slider>& bar,
                                   float timeSmoother, float frameTime) {
    if (!isLoading || !bar || !loadingPanel || !loadingPanel->activeInHierarchy()) return std::nullopt;
    bar->SetValue(bar->value + frameTime * timeSmoother);
    return bar->value;
}

// Whole percents: a bar's number reads at a glance and does not flicker.
std::string percentText(float share) { return fmt::format("{:.0f} %", std::floor(share * 100.0f)); }

std::string ratingText(float rating) { return fmt::format("{:.7g} %", rating); }

}  // namespace furrow::game
