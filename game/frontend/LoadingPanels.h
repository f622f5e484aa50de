#pragma once
// What the menu screens' loading panels share.
//
// Timed fill: while a screen's `isLoading` is set and its loading panel is
// shown, the bar grows by frame time x `timeSmoother` units every frame; the
// screen then acts at its threshold (loads its next scene once, or stops the
// bar). The bar runs on time alone, so `timeSmoother` in the scene sets how
// long it takes: a bar of 100 units with timeSmoother 40 is full in 2.5 s.
#include <optional>
#include <string>

#include "engine/core/Ref.h"
#include "game/util/Ui.h"

namespace furrow::game {

// One frame of a timed fill. The bar's value afterwards, or nothing when the
// fill does not run this frame (not loading, no bar, or the panel hidden).
std::optional<float> timedFillStep(bool isLoading, const Ref<Object>& loadingPanel, const Ref<Slider>& bar,
                                   float timeSmoother, float frameTime);

// A share (0..1) as the loading text shows it, in whole percents: "37 %", "100 %".
std::string percentText(float share);

// A rating (0..100) as the vehicle store shows it: "85 %".
std::string ratingText(float rating);

}  // namespace furrow::game
